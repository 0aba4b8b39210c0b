/*
 * Turns QCIF pictures into intra-coded H.261 bits, sending just the macroblocks that changed or
 * whose turn for a refresh has come. Encode writes the picture header and three GOBs; the GOB loop
 * picks the macroblocks, notes where packets may start, codes the blocks and copies the source
 * pixels into the reference that later pictures are compared with. The reference, picture counter
 * and fill cursor carry over between calls, so pictures must be encoded in sending order.
 */
#include "media/H261Encoder.h"

#include "media/H261Dct.h"
#include "media/H261Tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMbCols = H261Encoder::kWidth / 16;
constexpr int kMbRows = H261Encoder::kHeight / 16;
constexpr int kChromaWidth = H261Encoder::kWidth / 2;
constexpr size_t kLumaBytes = H261Encoder::kWidth * H261Encoder::kHeight;
constexpr size_t kChromaBytes = kLumaBytes / 4;
// A block counts as changed when its pixels differ from the reference by more than this on average.
constexpr int kChangePerPixel = 3;
constexpr int kQcifGobs[] = {1, 3, 5};

int BlockSad(const uint8_t* a, const uint8_t* b, int stride)
{
    int sad = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            sad += std::abs(a[y * stride + x] - b[y * stride + x]);
    return sad;
}

} // namespace

H261Encoder::H261Encoder() : m_reference(kPictureBytes, 128)
{}

void H261Encoder::SetQuantizer(int quant)
{
    // The quantiser goes into a 5-bit field, and zero would make the step in CodeBlock zero.
    m_quant = std::clamp(quant, 1, 31);
}

void H261Encoder::SetBackgroundFill(int pictures)
{
    // Zero or less turns the background fill off.
    m_fill = std::max(pictures, 0);
}

void H261Encoder::ResetReference()
{
    std::fill(m_reference.begin(), m_reference.end(), uint8_t{128});
}

void H261Encoder::Encode(const uint8_t* yuv, H261CodedPicture& out)
{
    out.bits.Clear();
    out.cuts.clear();
    out.codedMacroblocks = 0;
    // The picture header takes 20 + 5 + 6 + 1 = 32 bits, so the first GOB's own cut falls at bit
    // 32.
    out.cuts.push_back({0, 0, 0, 0});
    out.bits.Put(0x10, 20); // PSC
    out.bits.Put(static_cast<uint32_t>(m_tr), 5);
    m_tr = (m_tr + 1) & 31;
    // PTYPE: split screen, document camera and freeze release off, QCIF, still-image mode off, spare 1.
    out.bits.Put(0x03, 6);
    out.bits.PutBit(false); // PEI
    for (int gn : kQcifGobs)
        CodeGob(yuv, gn, out);
    // Moved only after all GOBs are coded, because Due reads the cursor for every macroblock of
    // the picture.
    m_fillCursor = (m_fillCursor + FillPerPicture()) % (kMbCols * kMbRows);
}

bool H261Encoder::Changed(const uint8_t* yuv, int mbx, int mby) const
{
    // The limit is 3 * 64 = 192 per 8x8 block. Each block is tested alone, so a change in one
    // corner is not averaged away over the macroblock.
    const int limit = kChangePerPixel * 64;
    for (int b = 0; b < 4; ++b) {
        const size_t offset = static_cast<size_t>(mby * 16 + (b / 2) * 8) * kWidth + mbx * 16 + (b % 2) * 8;
        if (BlockSad(yuv + offset, m_reference.data() + offset, kWidth) > limit)
            return true;
    }
    for (int c = 0; c < 2; ++c) {
        const size_t offset =
            kLumaBytes + c * kChromaBytes + static_cast<size_t>(mby * 8) * kChromaWidth + mbx * 8;
        if (BlockSad(yuv + offset, m_reference.data() + offset, kChromaWidth) > limit)
            return true;
    }
    return false;
}

bool H261Encoder::Due(int index) const
{
    if (m_fill == 0)
        return false;
    const int count = kMbCols * kMbRows;
    // The window of due macroblocks wraps at the end: with 99 macroblocks, 5 per picture and the
    // cursor at 97, indices 97, 98, 0, 1 and 2 are due.
    return (index - m_fillCursor + count) % count < FillPerPicture();
}

int H261Encoder::FillPerPicture() const
{
    const int count = kMbCols * kMbRows;
    // Rounded up so that m_fill pictures cover everything: 99 macroblocks over 20 pictures give 5
    // each, and a fill above 99 still gives 1.
    return m_fill == 0 ? 0 : (count + m_fill - 1) / m_fill;
}

void H261Encoder::CodeGob(const uint8_t* yuv, int gn, H261CodedPicture& out)
{
    out.cuts.push_back({out.bits.BitCount(), 0, 0, 0});
    out.bits.Put(0x0001, 16); // GBSC
    out.bits.Put(static_cast<uint32_t>(gn), 4);
    out.bits.Put(static_cast<uint32_t>(m_quant), 5);
    out.bits.PutBit(false); // GEI
    // QCIF GOBs 1, 3 and 5 start at macroblock rows 0, 3 and 6.
    const int firstRow = (gn - 1) / 2 * 3;
    int last = 0;
    for (int mba = 1; mba <= 33; ++mba) {
        const int mbx = (mba - 1) % 11;
        const int mby = firstRow + (mba - 1) / 11;
        const int index = mby * kMbCols + mbx;
        if (!Due(index) && !Changed(yuv, mbx, mby))
            continue;
        // The first coded macroblock gets no cut, as it belongs with the GOB header. The cut must
        // be taken before the address is written; after macroblock 5 it carries mbap 4.
        if (last != 0)
            out.cuts.push_back({out.bits.BitCount(), gn, last - 1, m_quant});
        // Addresses are sent as differences from the last coded macroblock, so skipped ones show
        // as a gap: 5 followed by 9 writes 4.
        H261Tables::PutMba(out.bits, mba - last);
        CodeMacroblock(yuv, mbx, mby, out.bits);
        // Done only for coded macroblocks, so slow drift adds up against the last version sent
        // until it passes the limit.
        Remember(yuv, mbx, mby);
        ++out.codedMacroblocks;
        last = mba;
    }
}

void H261Encoder::CodeMacroblock(const uint8_t* yuv, int mbx, int mby, H261BitWriter& out)
{
    H261Tables::PutMtype(out, H261Tables::kIntra);
    for (int b = 0; b < 4; ++b)
        CodeBlock(yuv, kWidth, mbx * 16 + (b % 2) * 8, mby * 16 + (b / 2) * 8, out);
    CodeBlock(yuv + kLumaBytes, kChromaWidth, mbx * 8, mby * 8, out);
    CodeBlock(yuv + kLumaBytes + kChromaBytes, kChromaWidth, mbx * 8, mby * 8, out);
}

void H261Encoder::CodeBlock(const uint8_t* plane, int stride, int x, int y, H261BitWriter& out) const
{
    float block[64];
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            block[r * 8 + c] = plane[(y + r) * stride + x + c];
    H261Dct::Forward(block);
    // Intra DC: 8 bits of DC / 8, where 0 and 128 are not used and 1024 is written as 255.
    int dc = std::clamp(static_cast<int>(std::lround(block[0] / 8.0f)), 1, 254);
    out.Put(dc == 128 ? 255u : static_cast<uint32_t>(dc), 8);
    // Every coefficient quantised in one plain loop (it vectorises), then walked in zigzag order.
    const float step = 2.0f * static_cast<float>(m_quant);
    int levels[64];
    // The cast cuts toward zero: with quantiser 4 the step is 8, so 15.9 becomes 1 and -7 becomes
    // 0. The clamp keeps levels within what an escape code may carry.
    for (int i = 0; i < 64; ++i)
        levels[i] = std::clamp(static_cast<int>(block[i] / step), -127, 127);
    int run = 0;
    for (int i = 1; i < 64; ++i) {
        const int level = levels[H261Tables::kZigzag[i]];
        if (level == 0) {
            ++run;
            continue;
        }
        // Never marked as first, since the DC value already stands at the start of an intra block.
        H261Tables::PutCoefficient(out, run, level, false);
        run = 0;
    }
    H261Tables::PutEob(out);
}

void H261Encoder::Remember(const uint8_t* yuv, int mbx, int mby)
{
    for (int r = 0; r < 16; ++r) {
        const size_t offset = static_cast<size_t>(mby * 16 + r) * kWidth + mbx * 16;
        std::copy_n(yuv + offset, 16, m_reference.begin() + static_cast<long>(offset));
    }
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 8; ++r) {
            const size_t offset =
                kLumaBytes + c * kChromaBytes + static_cast<size_t>(mby * 8 + r) * kChromaWidth + mbx * 8;
            std::copy_n(yuv + offset, 8, m_reference.begin() + static_cast<long>(offset));
        }
}
