#pragma once

#include "media/CVideoWindow.h"
#include "media/VideoPicture.h"

#include <array>
#include <cstdint>

class CRTPManager;

// Turns decoded pictures into the rows the video window shows: ITU-R BT.601 in 16-bit fixed point,
// each row 176 pixels wide (a wider picture shows its left part), pixels as blue, green, red.
// Draw converts only the 16 x 16 blocks that changed since the slot's last picture; the rest of
// the image it hands the window is kept from before.
class CVideoRenderer
{
public:
    static constexpr int kRowWidth = 176;
    static constexpr int kSlots = 6;
    static constexpr int kBlock = 16;

    CVideoRenderer(CRTPManager* manager, CVideoWindow* window, int sessionType);

    void SetSize(int width, int height);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // Draws the picture of a participant slot, unless the session's video drawing is off.
    void Draw(const VideoPicture& picture, int slot);
    // The whole image Draw hands to the window for this picture.
    CVideoImage Convert(const VideoPicture& picture, int slot) const;
    // One pixel: B, G, R into out.
    static void ConvertPixel(int y, int cb, int cr, std::uint8_t out[3]);
    // Blocks Draw converted for the slot's last picture.
    int GetConvertedBlocks(int slot) const;

private:
    struct SlotImage
    {
        VideoPicture shown; // what image was converted from
        CVideoImage image;
        int convertedBlocks = 0;
    };

    CVideoImage EmptyImage(const VideoPicture& picture, int slot) const;
    void ConvertBlock(const VideoPicture& picture, int bx, int by, CVideoImage& image) const;
    static bool BlockChanged(const VideoPicture& a, const VideoPicture& b, int bx, int by);
    void Remember(const VideoPicture& picture, SlotImage& cache) const;

    CRTPManager* m_manager;
    CVideoWindow* m_window;
    int m_sessionType;
    int m_width = 0;
    int m_height = 0;
    int m_chromaOrder = 1; // Cb plane before Cr
    std::array<SlotImage, kSlots> m_slots;
};
