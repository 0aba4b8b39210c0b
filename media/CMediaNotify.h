#pragma once

#include <string>

// What a media session tells its owner window. OnSoundDetection and OnVideoCaptureReady are
// called from the engine's worker threads with owned copies of their data: an implementation
// must only queue them to its own thread (never wait for the GUI there), because the GUI thread
// may be waiting for those workers to end. OnMessageBox is called on the GUI thread.
class CMediaNotify
{
public:
    virtual ~CMediaNotify() = default;

    // UMSoundDetection: the participant's ID text (empty for an empty slot), 1 talking, 0 silent.
    virtual void OnSoundDetection(const std::string& id, int talking) = 0;
    // UMVideoCaptureReady: 1 when a capture driver connected, else 0.
    virtual void OnVideoCaptureReady(int /*connected*/) {}
    // A message box the session raises (text and caption as UTF-8).
    virtual void OnMessageBox(const std::string& text, const std::string& caption) = 0;
};
