/*
 * Turns YUV pictures with halved chroma planes into BGR images and passes them to the video
 * window. Draw decides whether a picture is shown at all, Convert places and crops it, and
 * ConvertPixel does the colour arithmetic in integers scaled by 65536.
 */
#include "media/CVideoRenderer.h"

#include "media/CRTPManager.h"
#include "media/SessionType.h"

#include <algorithm>

namespace {

// Takes a value scaled by 65536 and keeps its whole part; negative values fall under the second
// test and give 0.
std::uint8_t Clamp16(int v)
{
    if (v > 16777215)
        return 255;
    if (v < 65536)
        return 0;
    return static_cast<std::uint8_t>((v >> 16) & 0xFF);
}

} // namespace

CVideoRenderer::CVideoRenderer(CRTPManager* manager, CVideoWindow* window, int sessionType)
    : m_manager(manager), m_window(window), m_sessionType(sessionType)
{}

void CVideoRenderer::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void CVideoRenderer::ConvertPixel(int y, int cb, int cr, std::uint8_t out[3])
{
    // Luma 16 is black and 76310 / 65536 is about 1.164, so luma 235 gives 219 * 76310 >> 16 =
    // 255. With both chroma values at 128 the other terms vanish and the pixel is grey.
    const int k = (std::max(y, 16) - 16) * 76310;
    out[0] = Clamp16(k + 132278 * (cb - 128));
    out[1] = Clamp16(k - 53294 * (cr - 128) - 25690 * (cb - 128));
    out[2] = Clamp16(k + 104635 * (cr - 128));
}

CVideoImage CVideoRenderer::Convert(const VideoPicture& picture, int slot) const
{
    CVideoImage image;
    image.slot = slot;
    // Where the rows go on the video window: below the own preview in a call, at the window's
    // origin in the hidden type, and at the slot's video origin (never set, so 0, 0) otherwise.
    if (m_sessionType == ST_VIDEO_CALL) {
        image.x = 5;
        image.y = 155;
    }
    // A wider picture loses its right edge; the source offsets below still step by the full
    // picture width.
    image.width = std::min(kRowWidth, picture.width);
    image.height = picture.height;
    image.bgr.resize(static_cast<std::size_t>(image.width) * image.height * 3);
    const std::uint8_t* cb = m_chromaOrder ? picture.Cb() : picture.Cr();
    const std::uint8_t* cr = m_chromaOrder ? picture.Cr() : picture.Cb();
    const int chromaWidth = picture.width / 2;
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* out = image.bgr.data() + static_cast<std::size_t>(y) * image.width * 3;
        const std::uint8_t* luma = picture.Y() + static_cast<std::size_t>(y) * picture.width;
        // Each chroma sample serves a 2 by 2 block: pixel x 5, y 3 uses column 2 of chroma row 1.
        const std::size_t chromaRow = static_cast<std::size_t>(y / 2) * chromaWidth;
        for (int x = 0; x < image.width; ++x)
            ConvertPixel(luma[x], cb[chromaRow + x / 2], cr[chromaRow + x / 2], out + x * 3);
    }
    return image;
}

void CVideoRenderer::Draw(const VideoPicture& picture, int slot)
{
    if (m_window == nullptr || picture.yuv.empty())
        return;
    // Without a manager there is no drawing switch to ask, and the picture is shown.
    if (m_manager != nullptr && !m_manager->GetVideoDraw())
        return;
    m_window->OnVideoImage(Convert(picture, slot));
}
