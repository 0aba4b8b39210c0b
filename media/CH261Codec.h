#pragma once

#include "media/CMediaCodec.h"
#include "media/CVideoRenderer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CH261EncoderDriver;
class CMediaNotify;
class CVideoWindow;
class H261Decoder;
class H261Depacketizer;

// H.261 video with RFC 2032 payloads for both channels of a video session. The transmit side pulls
// QCIF pictures from the camera and hands out one packet per Read; the receive side keeps one
// decoder per participant slot and draws each finished picture.
class CH261Codec : public CMediaCodec
{
public:
    static constexpr int kPayloadType = 31;
    static constexpr int kSlots = 6;
    static constexpr unsigned int kTimeUnits = 90; // per millisecond
    static constexpr unsigned int kFrameTime = 2;
    static constexpr std::chrono::milliseconds kKeepAlivePause{1000};
    static constexpr std::chrono::milliseconds kShortPayloadPause{500};

    struct Settings
    {
        int quantizer = 4;
        int backgroundFill = 20;
        int frameRate = 15;
    };

    // manager may be null (tests); the windows may be null (nothing drawn). device names the camera
    // (see CCameraDevice); "" takes the first usable capture device.
    CH261Codec(CRTPManager* manager, int direction, int sessionType, CMediaNotify* notify,
               CVideoWindow* videoWindow, CVideoWindow* captureParent, int sendRate, std::string device);
    ~CH261Codec() override;

    // Makes every video session's codec an H.261 codec with the given camera.
    static void Install(const std::string& device);

    bool Open(CRTPManager& manager) override;
    void Close() override;
    bool Read(std::uint8_t* buffer, int& length, CRTPFrame& frame, int& level) override;
    bool Write(const std::uint8_t* buffer, int length, const CRTPFrame& frame, int& used) override;
    unsigned int GetFrameTime() const override { return kFrameTime; }
    unsigned int GetTimeUnits() const override { return kTimeUnits; }

    int SetCapturePos(int x, int y) override;
    void SetSendEnabled(bool enabled) override { m_sendEnabled = enabled; }
    // Applied by the transmit thread before its next picture (the driver lives on that thread).
    void ResetReference() override { m_resetPending = true; }
    // Ends the codec's waits at once (keep-alive pause, camera waits), so its thread can be joined.
    void Interrupt() override;

    void SetSettings(const Settings& settings) { m_settings = settings; }
    void SetRenderer(std::unique_ptr<CVideoRenderer> renderer) { m_renderer = std::move(renderer); }
    CVideoRenderer* GetRenderer() const { return m_renderer.get(); }
    // Whether the slot's decoder was made as the intra-only kind (its first packet's I flag); -1: none.
    int GetDecoderKind(int slot) const;

private:
    struct SlotDecoder;

    bool Pause(std::chrono::milliseconds duration);
    bool Encode(std::uint8_t* buffer, int& length, CRTPFrame& frame);
    // Puts one packet (or, with no bytes, just its number) into the slot's order and decodes and
    // draws the pictures that completes.
    void Feed(SlotDecoder& decoder, int slot, const std::uint8_t* buffer, int length, const CRTPFrame& frame);
    void Render(SlotDecoder& decoder, int slot);

    CRTPManager* m_manager;
    const int m_sessionType;
    CMediaNotify* const m_notify;
    CVideoWindow* const m_videoWindow;
    CVideoWindow* const m_captureParent;
    const int m_sendRate;
    const std::string m_device;
    Settings m_settings;
    std::unique_ptr<CVideoRenderer> m_renderer;
    std::atomic<int> m_captureX{5};
    std::atomic<int> m_captureY{5};

    std::unique_ptr<CH261EncoderDriver> m_driver;
    std::atomic<bool> m_sendEnabled{false};
    std::atomic<bool> m_resetPending{false};
    std::atomic<CH261EncoderDriver*> m_liveDriver{nullptr};

    std::array<std::unique_ptr<SlotDecoder>, kSlots> m_decoders;

    std::mutex m_waitLock;
    std::condition_variable m_wake;
    bool m_interrupted = false;
};
