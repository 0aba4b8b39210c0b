#pragma once

#include <cstddef>
#include <cstdint>

// One picture handed out by a frame source.
struct CVideoFrame
{
    int width = 0;
    int height = 0;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// A source of pictures for the video encoder.
class CVideoSource
{
public:
    virtual ~CVideoSource() = default;
    virtual int Start() = 0;
    virtual void Stop() = 0;
    // Hands out the next picture: 1, or 0 when there is none.
    virtual int Grab(CVideoFrame& frame) = 0;
    virtual void SetSize(int width, int height)
    {
        if (width != m_width || height != m_height) {
            m_width = width;
            m_height = height;
        }
    }

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetPixels() const { return m_width * m_height; }

protected:
    int m_width = 0;
    int m_height = 0;
};
