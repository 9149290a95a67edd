// Temporary names that a killed writer left behind.
//
// A finished file is given a temporary name and then renamed over its
// target; a SIGKILL (which no handler sees) between the two steps leaves the
// temporary name. The next write into the same folder removes such names of
// processes that no longer run.
#pragma once

#include <string>

namespace qr {

// The part of a temporary name after the target's name; the process id and
// a counter follow it ("label.png.qrmaker-tmp-4242-7").
inline constexpr const char* TemporaryInfix = ".qrmaker-tmp-";

// "<target>.qrmaker-tmp-<pid>-<n>" for this process.
std::string TemporaryNameFor(const std::string& target, unsigned number);

// Removes, once per folder and process, the regular files of this user in
// folder whose names are temporary names of processes that have ended.
// Names of running processes (a writer at work) and any other file stay.
void RemoveStaleTemporaries(const std::string& folder);

} // namespace qr
