#pragma once

// Recorders of what a video session reports: capture readiness and the pictures it shows. Both are
// called from media threads.

#include "media/CMediaNotify.h"
#include "media/CVideoWindow.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace VideoFixtures {

struct RecordingNotify : CMediaNotify
{
    std::mutex lock;
    std::vector<int> ready;
    void OnSoundDetection(const std::string&, int) override {}
    void OnVideoCaptureReady(int connected) override
    {
        std::lock_guard l(lock);
        ready.push_back(connected);
    }
    void OnMessageBox(const std::string&, const std::string&) override {}
};

struct RecordingWindow : CVideoWindow
{
    std::mutex lock;
    std::vector<CVideoImage> images;
    void OnVideoImage(CVideoImage image) override
    {
        std::lock_guard l(lock);
        images.push_back(std::move(image));
    }
    std::size_t Count()
    {
        std::lock_guard l(lock);
        return images.size();
    }
    CVideoImage Last()
    {
        std::lock_guard l(lock);
        return images.back();
    }
};

} // namespace VideoFixtures
