#pragma once

#include <cstdint>
#include <vector>

// A picture to show: rows top-down, three bytes per pixel in the order blue, green, red, placed at
// (x, y) of the window. slot is the participant slot it came from, or -1 for the own camera.
struct CVideoImage
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int slot = -1;
    std::vector<std::uint8_t> bgr;
};

// Where a video session draws: the video window (received pictures) and the capture parent (the own
// camera's preview). The engine hands CVideoWindow pointers through CRTPManager's videoWindow and
// captureParent. OnVideoImage is called on the engine's worker threads with an owned picture: an
// implementation only queues it to its own thread and never waits there for the GUI.
class CVideoWindow
{
public:
    virtual ~CVideoWindow() = default;
    virtual void OnVideoImage(CVideoImage image) = 0;
};
