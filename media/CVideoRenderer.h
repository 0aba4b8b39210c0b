#pragma once

#include "media/CVideoWindow.h"
#include "media/VideoPicture.h"

#include <cstdint>

class CRTPManager;

// Turns decoded pictures into the rows the video window shows: ITU-R BT.601 in 16-bit fixed point,
// each row 176 pixels wide (a wider picture shows its left part), pixels as blue, green, red.
class CVideoRenderer
{
public:
    static constexpr int kRowWidth = 176;

    CVideoRenderer(CRTPManager* manager, CVideoWindow* window, int sessionType);

    void SetSize(int width, int height);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // Draws the picture of a participant slot, unless the session's video drawing is off.
    void Draw(const VideoPicture& picture, int slot);
    // The image Draw hands to the window (also for tests).
    CVideoImage Convert(const VideoPicture& picture, int slot) const;
    // One pixel: B, G, R into out.
    static void ConvertPixel(int y, int cb, int cr, std::uint8_t out[3]);

private:
    CRTPManager* m_manager;
    CVideoWindow* m_window;
    int m_sessionType;
    int m_width = 0;
    int m_height = 0;
    int m_chromaOrder = 1; // Cb plane before Cr
};
