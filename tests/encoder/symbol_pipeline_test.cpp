/*
 * Builds whole symbols from a request and compares codewords, format code, mask and matrix with
 * known results. Most tests go through an encoder that keeps its own work buffers, while others
 * call the free BuildSymbol with a fresh work object. The global operator new is replaced by one
 * that counts, and the last test reads that counter before and after its builds. The counter
 * covers the whole program, so only differences between two readings mean anything.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "encoder_fixture.h"
#include "encoder_work.h"
#include "instruction_set.h"
#include "matrix_positions.h"

namespace {
// Only ever goes up: deletes are not subtracted, so a buffer that is allocated and freed again
// still shows. Atomic because any thread may call operator new.
std::atomic<long> allocations{0};
}

// Counting replacements of the global allocation functions. GCC sees the
// malloc inside new and the free inside delete and warns about a mismatch
// that is not one: both sides are replaced together.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  ++allocations;
  // malloc(0) may return null, which would look like a failure here, so a request for no bytes
  // asks for one.
  if (void* p = std::malloc(n ? n : 1))
    return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using qrtest::Prepared;

TEST(BuildSymbol, EmptyPieceGoldenMatrix) {
  const auto work = qrtest::NewWork();
  const qr::TBuiltSymbol built = qr::BuildSymbol(qrtest::RequestFor("", 1, 0), *work);
  ASSERT_TRUE(built.Built);
  // One zero byte and nine EC 11 pad pairs make the 19 data codewords; with the 7 error correction
  // codewords below that is the 26 of version 1.
  EXPECT_EQ(qrtest::Hex(work->DataCodewords.data(), 19),
            "00 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11 EC 11");
  EXPECT_EQ(qrtest::Hex(work->EccCodewords.data(), 7), "1F C2 95 04 F1 49 09");
  EXPECT_EQ(built.Mask, 0);
  // The low byte C4, 11000100 in binary, can be read off the last eight modules of the ninth row
  // below.
  EXPECT_EQ(built.FormatCode, 0x77C4);
  const std::vector<std::string> expected = {
      "111111100101101111111", "100000100111001000001", "101110101101101011101",
      "101110100101001011101", "101110100010101011101", "100000100000101000001",
      "111111101010101111111", "000000001101100000000", "111011111111011000100",
      "011110010100001000100", "101101111110100010001", "000101010010001000100",
      "000000101100101010101", "000000001011010101010", "111111101011011101110",
      "100000101101110111011", "101110101001011101110", "101110100110001000110",
      "101110101110100010001", "100000101000001000110", "111111101110101010101",
  };
  EXPECT_EQ(qrtest::MatrixRows(work->Matrix.Dark, 21), expected);
  // The component's encoder makes the same symbol.
  auto e = Prepared("", 1, 0);
  ASSERT_TRUE(e->BuildSymbol());
  EXPECT_EQ(e->MasktypeR(), 0);
  EXPECT_EQ(qrtest::MatrixRows(*e), expected);
}

TEST(BuildSymbol, Version1MDigits) {
  const auto work = qrtest::NewWork();
  const qr::TBuiltSymbol built = qr::BuildSymbol(qrtest::RequestFor("01234567", 1, 1), *work);
  ASSERT_TRUE(built.Built);
  EXPECT_EQ(built.Mask, 7);
  EXPECT_EQ(built.FormatCode, 0x4AA0);
  EXPECT_EQ(built.LastMode, qr::miNumeric);
}

TEST(BuildSymbol, AFailingPieceLeavesThePreviousMatrix) {
  auto e = Prepared("HELLO", 1, 0);
  ASSERT_TRUE(e->BuildSymbol());
  const auto before = qrtest::MatrixRows(*e);
  // One digit too many: 42 digits need 4 + 10 + 140 = 154 bits, and the 19 data codewords hold
  // 152.
  e->SetCode(std::string(42, '5'));
  e->LoadCode();
  e->DivideData();
  e->FillPiece(1);
  EXPECT_FALSE(e->BuildSymbol());
  EXPECT_EQ(qrtest::MatrixRows(*e), before);
}

TEST(BuildSymbol, FixedMaskKeepsMasktypeR) {
  // The same digits at the same version and level get mask 7 in the test above when none is fixed,
  // so a 3 here shows that the request wins over the choice.
  auto e = Prepared("01234567", 1, 1, -1, 3);
  ASSERT_TRUE(e->BuildSymbol());
  EXPECT_EQ(e->MasktypeR(), 3);
  qr::TSymbolRequest request = e->Request();
  EXPECT_EQ(request.Masktype, 3);
  EXPECT_EQ(qr::BuildSymbol(request, *qrtest::NewWork()).FormatCode, qr::FormatCodeOf(1, 3));
}

// On every instruction set, and for a new version too (its layout is rebuilt
// in place).
TEST(BuildSymbol, AllocatesNothing) {
  // Long enough to fill most of version 40, yet short enough for version 39, whose build below
  // must succeed with the same text.
  auto e = Prepared(std::string(2700, 'x'), 40, 0);
  // Fetched before the first reading, because the vector itself allocates.
  const std::vector<qr::TInstructionSet> sets = qr::AvailableInstructionSets();
  const long before = allocations.load();
  for (qr::TInstructionSet set : sets) {
    e->SetInstructionSet(set);
    for (int i = 0; i < 3; ++i)
      ASSERT_TRUE(e->BuildSymbol());
  }
  e->SetVersion(39);
  ASSERT_TRUE(e->BuildSymbol());
  // Everything between the two readings counts, the setters and passing assertions included, so
  // nothing that allocates may be added there.
  EXPECT_EQ(allocations.load(), before);
}

} // namespace
