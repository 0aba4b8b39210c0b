#pragma once

#include "media/H261BitWriter.h"
#include "media/H261Parser.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// Collects the RFC 2032 packets of one sender into pictures, which end at the marker bit or at the
// next picture start code (old peers step the timestamp per packet, so it cannot mark a picture's
// end). Each packet that starts at a start code
// or carries a GOB number in its header is parsed on its own, so a lost or damaged packet costs only
// its own macroblocks; packets that continue the previous one (a sender that cuts anywhere) are joined
// bit-exactly by SBIT and EBIT. A finished picture is rebuilt as one clean H.261 picture in which every
// GOB is present, macroblocks that did not arrive are skipped (the decoder keeps the previous picture
// there), and the addresses, quantisers and vectors are re-coded for the macroblocks that did.
class H261Depacketizer
{
public:
    enum class Status
    {
        Accepted,
        Rejected, // GOBN above 12 or a payload too short for its header
    };

    // payload: the 4-byte header and the bits. Finished pictures, if any, are then in TakePictures.
    Status AddPacket(const uint8_t* payload, size_t length, bool marker, uint16_t sequence);
    // Ends the picture in progress (when the stream stops without a marker).
    void Flush();

    bool HasPicture() const { return !m_ready.empty(); }
    // The finished pictures in order, each a complete H.261 picture; empties the queue.
    std::vector<std::vector<uint8_t>> TakePictures();
    // The number of macroblocks in the last finished picture (changed blocks).
    int LastMacroblocks() const { return m_lastMacroblocks; }

private:
    struct Segment
    {
        H261ParseStart start;
        H261BitWriter bits;
        int lastEbit = 0;
    };

    bool StartsOnItsOwn(const uint8_t* data, size_t begin, size_t end, int gobn) const;
    void CloseSegment();
    void FinishPicture();
    bool PictureIsCif() const;
    void Rebuild(bool cif);

    std::optional<Segment> m_segment;
    bool m_broken = false; // a continuation that cannot be joined is dropped until the next start
    bool m_havePacket = false;
    uint16_t m_lastSequence = 0;
    bool m_inPicture = false;

    bool m_pictureHeader = false;
    int m_tr = 0;
    bool m_cif = false;
    std::map<int, std::map<int, H261Macroblock>> m_gobs;

    bool m_knownFormat = false;
    bool m_lastCif = false;
    int m_lastTr = 0;
    int m_lastMacroblocks = 0;
    std::vector<std::vector<uint8_t>> m_ready;
};
