/*
 * Compares what the ELF headers of a shared object claim with the file's real size, without
 * loading it. ModuleDamage reads the file header, then the program headers, and returns the first
 * mismatch as text; the contents of the segments are not looked at.
 */
#include "module_check.h"

#include <elf.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace qrread {
namespace {

using TFile = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

bool ReadAt(std::FILE* file, std::uint64_t offset, void* to, std::size_t size) {
  return fseeko(file, off_t(offset), SEEK_SET) == 0 && std::fread(to, 1, size, file) == size;
}

// Whether [offset, offset + size) lies inside a file of fileSize bytes.
bool Inside(std::uint64_t offset, std::uint64_t size, std::uint64_t fileSize) {
  // Written as a subtraction because offset + size could wrap round. In a file of 100 bytes,
  // offset 90 allows a size up to 10.
  return offset <= fileSize && size <= fileSize - offset;
}

} // namespace

std::string ModuleDamage(const std::string& path) {
  const TFile file(std::fopen(path.c_str(), "rb"), std::fclose);
  struct stat status {};
  if (!file || fstat(fileno(file.get()), &status) != 0)
    return std::string("cannot open it: ") + std::strerror(errno);
  const auto fileSize = std::uint64_t(status.st_size);
  Elf64_Ehdr header{};
  if (!ReadAt(file.get(), 0, &header, sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    return "not a 64-bit ELF object";
  // The entry size must match because the table is read straight into an array of Elf64_Phdr.
  if (header.e_phentsize != sizeof(Elf64_Phdr) ||
      !Inside(header.e_phoff, std::uint64_t(header.e_phnum) * sizeof(Elf64_Phdr), fileSize) ||
      !Inside(header.e_shoff, std::uint64_t(header.e_shnum) * header.e_shentsize, fileSize))
    return "its headers reach past its end";
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  if (!ReadAt(file.get(), header.e_phoff, segments.data(), segments.size() * sizeof(Elf64_Phdr)))
    return "its program headers cannot be read";
  for (const Elf64_Phdr& segment : segments) {
    // p_filesz, not p_memsz, counts here: memory beyond it is zero-filled and takes no bytes from
    // the file.
    if (segment.p_type == PT_LOAD && !Inside(segment.p_offset, segment.p_filesz, fileSize))
      return "a segment reaches past its end";
  }
  return "";
}

} // namespace qrread
