#pragma once

#include "media/CCameraSource.h"
#include "media/H261Encoder.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// The transmit side of H.261: takes pictures from the camera, codes the changed macroblocks and
// hands out the packets of a picture one at a time.
class CH261EncoderDriver
{
public:
    CH261EncoderDriver(int sessionType, CMediaNotify* notify, CVideoWindow* captureParent, int x, int y,
                       int sendRate, std::string device, int quantizer, int backgroundFill);
    ~CH261EncoderDriver();

    int Start() { return m_camera.Start(); }
    bool IsConnected() const { return m_camera.IsConnected(); }
    void Interrupt() { m_camera.Interrupt(); }

    // Takes a picture from the camera and drops it (keeps the capture running while nothing is sent).
    bool GrabAndDrop();
    // Takes a picture and codes it into packets: false when there was no picture.
    bool GrabAndEncode();
    bool HasPacket() const { return !m_packets.empty(); }
    // Moves the next packet into out (room bytes): its length, 0 when none fits; marker tells
    // whether it is the picture's last.
    int TakePacket(std::uint8_t* out, int room, bool& marker);
    // The 90 kHz timestamp of the picture the packets belong to.
    std::uint32_t GetTimestamp() const { return m_timestamp; }

    void ResetReference() { m_encoder.ResetReference(); }
    void SetQuantizer(int quantizer) { m_encoder.SetQuantizer(quantizer); }
    void SetBackgroundFill(int fill) { m_encoder.SetBackgroundFill(fill); }

private:
    CCameraSource m_camera;
    H261Encoder m_encoder;
    std::deque<std::vector<std::uint8_t>> m_packets;
    std::chrono::steady_clock::time_point m_start;
    std::uint32_t m_timestamp = 0;
};
