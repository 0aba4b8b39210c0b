/*
 * Converts planar YCbCr pictures to blue, green, red images and hands them to the video window.
 * Draw keeps, per slot, the last picture and the image made from it; it compares a new picture
 * with the stored one block by block and converts again only where they differ. Full and partial
 * conversion both go through ConvertRow, which picks an AVX2 or a base version of the same loop.
 * The slot cache has no lock here, so calls to Draw must not overlap for the same slot.
 */
#include "media/CVideoRenderer.h"

#include "media/CRTPManager.h"
#include "media/SessionType.h"

#include <algorithm>
#include <cstring>

namespace {

// Takes a 16.16 fixed-point sum. 16777215 is 256 x 65536 - 1, the last value whose integer part
// still fits a byte.
std::uint8_t Clamp16(int v)
{
    if (v > 16777215)
        return 255;
    if (v < 65536)
        return 0;
    return static_cast<std::uint8_t>((v >> 16) & 0xFF);
}

// The 16-bit fixed-point result of one term sum as a byte: 0 below 1.0, 255 from 256.0 on.
inline int Clamp16Lane(int v)
{
    // Gives the same bytes as Clamp16 but without branches, so the loops that use it can
    // vectorise: sums from 1 to 65535 also become 0 through the shift.
    return std::min(std::max(v, 0), 16777215) >> 16;
}

// Pixels [x0, x1) of row y (x0 even) into out (the image row). The colours are worked out in plain
// loops over arrays (they vectorise) and then interleaved as blue, green, red. The body is compiled
// into one function for AVX2 and one for the base instruction set.
[[gnu::always_inline]] inline void ConvertRowBody(const VideoPicture& picture, const std::uint8_t* cbPlane,
                                                  const std::uint8_t* crPlane, int y, int x0, int x1,
                                                  std::uint8_t* out)
{
    constexpr int kMax = CVideoRenderer::kRowWidth;
    const std::uint8_t* luma = picture.Y() + static_cast<std::size_t>(y) * picture.width;
    const std::size_t chromaRow = static_cast<std::size_t>(y / 2) * (picture.width / 2);
    // The work arrays below hold kMax entries, so a longer range is cut here.
    const int n = std::min(x1 - x0, kMax);
    int cb[kMax];
    int cr[kMax];
    for (int i = 0; i < n; ++i) {
        // One chroma sample serves a 2 x 2 group of pixels, hence the halved row and column.
        // Subtracting 128 centres the sample on zero.
        cb[i] = cbPlane[chromaRow + (x0 + i) / 2] - 128;
        cr[i] = crPlane[chromaRow + (x0 + i) / 2] - 128;
    }
    std::uint8_t blue[kMax];
    std::uint8_t green[kMax];
    std::uint8_t red[kMax];
    for (int i = 0; i < n; ++i) {
        // Luma below 16 counts as black. The factors are scaled by 65536: with neutral chroma,
        // luma 235 gives 219 x 76310 = 16711890, which shifts down to 255, and luma 128 gives 112
        // x 76310 = 8546720, which becomes 130.
        const int k = (std::max(int{luma[x0 + i]}, 16) - 16) * 76310;
        blue[i] = static_cast<std::uint8_t>(Clamp16Lane(k + 132278 * cb[i]));
        green[i] = static_cast<std::uint8_t>(Clamp16Lane(k + -53294 * cr[i] + -25690 * cb[i]));
        red[i] = static_cast<std::uint8_t>(Clamp16Lane(k + 104635 * cr[i]));
    }
    std::uint8_t* p = out + x0 * 3;
    for (int i = 0; i < n; ++i, p += 3) {
        p[0] = blue[i];
        p[1] = green[i];
        p[2] = red[i];
    }
}

using RowConverter = void (*)(const VideoPicture&, const std::uint8_t*, const std::uint8_t*, int, int, int,
                              std::uint8_t*);

__attribute__((target("avx2"))) void ConvertRowAvx2(const VideoPicture& picture, const std::uint8_t* cbPlane,
                                                    const std::uint8_t* crPlane, int y, int x0, int x1,
                                                    std::uint8_t* out)
{
    ConvertRowBody(picture, cbPlane, crPlane, y, x0, x1, out);
}

void ConvertRowBase(const VideoPicture& picture, const std::uint8_t* cbPlane, const std::uint8_t* crPlane,
                    int y, int x0, int x1, std::uint8_t* out)
{
    ConvertRowBody(picture, cbPlane, crPlane, y, x0, x1, out);
}

// Chosen at the first call rather than by the loader, whose choice would run before a sanitizer's
// runtime is ready.
void ConvertRow(const VideoPicture& picture, const std::uint8_t* cbPlane, const std::uint8_t* crPlane, int y,
                int x0, int x1, std::uint8_t* out)
{
    // A function-local static is initialised once, even when several threads make the first call
    // together.
    static const RowConverter convert = __builtin_cpu_supports("avx2") ? ConvertRowAvx2 : ConvertRowBase;
    convert(picture, cbPlane, crPlane, y, x0, x1, out);
}

} // namespace

CVideoRenderer::CVideoRenderer(CRTPManager* manager, CVideoWindow* window, int sessionType)
    : m_manager(manager), m_window(window), m_sessionType(sessionType)
{}

void CVideoRenderer::SetSize(int width, int height)
{
    // Only stored for the getters; drawing takes its dimensions from each picture.
    m_width = width;
    m_height = height;
}

void CVideoRenderer::ConvertPixel(int y, int cb, int cr, std::uint8_t out[3])
{
    // The same arithmetic as ConvertRowBody for a single pixel; the two must stay in step, or one
    // pixel would get different colours depending on the path.
    const int k = (std::max(y, 16) - 16) * 76310;
    out[0] = Clamp16(k + 132278 * (cb - 128));
    out[1] = Clamp16(k - 53294 * (cr - 128) - 25690 * (cb - 128));
    out[2] = Clamp16(k + 104635 * (cr - 128));
}

CVideoImage CVideoRenderer::EmptyImage(const VideoPicture& picture, int slot) const
{
    CVideoImage image;
    image.slot = slot;
    // Where the rows go on the video window: below the own preview in a call, at the window's
    // origin in the hidden type, and at the slot's video origin (never set, so 0, 0) otherwise.
    if (m_sessionType == ST_VIDEO_CALL) {
        image.x = 5;
        image.y = 155;
    }
    // A 352-wide picture gives a 176-wide image holding its left half at full scale; the height is
    // not limited.
    image.width = std::min(kRowWidth, picture.width);
    image.height = picture.height;
    image.bgr.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    return image;
}

CVideoImage CVideoRenderer::Convert(const VideoPicture& picture, int slot) const
{
    CVideoImage image = EmptyImage(picture, slot);
    // With m_chromaOrder at 0 the two planes swap roles, which exchanges the blue and red
    // differences. ConvertBlock must choose the same way, or updated blocks would differ in colour
    // from the rest of the image.
    const std::uint8_t* cb = m_chromaOrder ? picture.Cb() : picture.Cr();
    const std::uint8_t* cr = m_chromaOrder ? picture.Cr() : picture.Cb();
    for (int y = 0; y < image.height; ++y)
        ConvertRow(picture, cb, cr, y, 0, image.width,
                   image.bgr.data() + static_cast<std::size_t>(y) * image.width * 3);
    return image;
}

void CVideoRenderer::ConvertBlock(const VideoPicture& picture, int bx, int by, CVideoImage& image) const
{
    const std::uint8_t* cb = m_chromaOrder ? picture.Cb() : picture.Cr();
    const std::uint8_t* cr = m_chromaOrder ? picture.Cr() : picture.Cb();
    // Blocks start at multiples of 16, which keeps x0 even as ConvertRow requires. The ends are
    // clipped to the image.
    const int x0 = bx * kBlock;
    const int x1 = std::min(x0 + kBlock, image.width);
    const int y1 = std::min((by + 1) * kBlock, image.height);
    for (int y = by * kBlock; y < y1; ++y)
        ConvertRow(picture, cb, cr, y, x0, x1,
                   image.bgr.data() + static_cast<std::size_t>(y) * image.width * 3);
}

bool CVideoRenderer::BlockChanged(const VideoPicture& a, const VideoPicture& b, int bx, int by)
{
    // Both pictures must have the same size, and the width must be a multiple of kBlock, because
    // each memcmp reads a full block width. Draw checks this before it calls.
    const int w = a.width;
    for (int y = by * kBlock; y < (by + 1) * kBlock && y < a.height; ++y)
        if (std::memcmp(a.Y() + static_cast<std::size_t>(y) * w + bx * kBlock,
                        b.Y() + static_cast<std::size_t>(y) * w + bx * kBlock, kBlock))
            return true;
    // The chroma planes have half the resolution, so a 16 x 16 luma block matches 8 x 8 samples in
    // each of them.
    const int cw = w / 2;
    const int half = kBlock / 2;
    for (int y = by * half; y < (by + 1) * half && y < a.height / 2; ++y) {
        const std::size_t at = static_cast<std::size_t>(y) * cw + bx * half;
        if (std::memcmp(a.Cb() + at, b.Cb() + at, half) || std::memcmp(a.Cr() + at, b.Cr() + at, half))
            return true;
    }
    return false;
}

void CVideoRenderer::Remember(const VideoPicture& picture, SlotImage& cache) const
{
    cache.shown.width = picture.width;
    cache.shown.height = picture.height;
    cache.shown.yuv.assign(picture.yuv.begin(), picture.yuv.end());
}

void CVideoRenderer::Draw(const VideoPicture& picture, int slot)
{
    if (m_window == nullptr || picture.yuv.empty() || slot < 0 || slot >= kSlots)
        return;
    // Returning here leaves the cache alone, so once drawing is on again the next picture is
    // compared with the last one really shown.
    if (m_manager != nullptr && !m_manager->GetVideoDraw())
        return;
    SlotImage& cache = m_slots[slot];
    const bool sameSize = cache.shown.width == picture.width && cache.shown.height == picture.height &&
                          cache.shown.yuv.size() == picture.yuv.size();
    // Block updates need a cached image of the same size and dimensions that divide into whole
    // blocks; otherwise the whole picture is converted.
    if (!sameSize || picture.width % kBlock || picture.height % kBlock) {
        cache.image = Convert(picture, slot);
        cache.convertedBlocks = -1; // all of it
    } else {
        cache.convertedBlocks = 0;
        // Counts the blocks of the image, not of the picture: 176 pixels make 11 columns even for
        // a 352-wide picture, so changes in the part that is not shown cost nothing.
        const int columns = (cache.image.width + kBlock - 1) / kBlock;
        for (int by = 0; by < picture.height / kBlock; ++by)
            for (int bx = 0; bx < columns; ++bx)
                if (BlockChanged(picture, cache.shown, bx, by)) {
                    ConvertBlock(picture, bx, by, cache.image);
                    ++cache.convertedBlocks;
                }
    }
    // Has to follow the comparison: stored earlier, the new picture would be compared with itself
    // and no block would be converted.
    Remember(picture, cache);
    // The window takes the image by value, so it gets a copy and the cache stays intact for the
    // next picture. This happens even when no block changed.
    m_window->OnVideoImage(cache.image);
}

int CVideoRenderer::GetConvertedBlocks(int slot) const
{
    // -1 means the last picture was converted whole; 0 stands for no changed block, nothing drawn
    // yet or a slot out of range.
    return slot >= 0 && slot < kSlots ? m_slots[slot].convertedBlocks : 0;
}
