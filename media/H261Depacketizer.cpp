/*
 * Rebuilds complete H.261 pictures from RTP payloads, even when packets are lost. AddPacket joins
 * payloads into a segment that can be parsed from its start, CloseSegment parses it and files the
 * macroblocks by GOB and address, and FinishPicture has Rebuild write them out as a fresh
 * bitstream. A picture ends at the marker, at the start of the next picture or at Flush, and waits
 * in m_ready until TakePictures. Header fields must be written anew because neighbouring
 * macroblocks may be missing, which changes address differences, quantisers and vector predictors.
 */
#include "media/H261Depacketizer.h"

#include "media/H261BitReader.h"
#include "media/H261PayloadHeader.h"
#include "media/H261Tables.h"

namespace {

using namespace H261Tables;

constexpr int kQcifGobs[] = {1, 3, 5};
constexpr int kUnusedQuant = 16; // GQUANT of a GOB with no macroblock: any valid value

// A vector difference reduced to -16..15; the decoder wraps the sum back into -15..15.
int Difference(int v, int predictor)
{
    // For v = 15 and predictor = -15 the difference 30 becomes -2; the decoder gets -17 and wraps
    // it back to 15.
    int d = v - predictor;
    if (d > 15)
        d -= 32;
    if (d < -16)
        d += 32;
    return d;
}

// Tracks what the decoder will know while it reads one GOB. Each GOB needs a fresh writer, since
// address, quantiser and vector prediction start over there.
struct GobWriter
{
    H261BitWriter& out;
    int quant = 0;
    int last = 0;
    bool lastMc = false;
    int mvx = 0;
    int mvy = 0;

    void Header(int gn, int gquant)
    {
        // The 16-bit start code, the GOB number, its quantiser and a zero bit for no extra
        // information.
        out.Put(0x0001, 16);
        out.Put(static_cast<uint32_t>(gn), 4);
        out.Put(static_cast<uint32_t>(gquant), 5);
        out.PutBit(false);
        quant = gquant;
    }

    void Macroblock(const H261Macroblock& mb)
    {
        // Addresses are coded as steps from the previous macroblock, so they must arrive in
        // ascending order: 3 then 7 is written as 3 and 4.
        const int diff = mb.mba - last;
        PutMba(out, diff);
        int mtype = WithoutQuant(mb.mtype);
        // Only types with coefficients can carry a quantiser. For the others the tracked value
        // stays, and the next macroblock with coefficients is compared with it.
        const bool requant = HasCoefficients(mtype) && mb.quant != quant;
        if (requant)
            mtype = WithQuant(mtype);
        PutMtype(out, mtype);
        if (requant) {
            out.Put(static_cast<uint32_t>(mb.quant), 5);
            quant = mb.quant;
        }
        if (HasMvd(mtype)) {
            // The predictor is zero at the start of each row of 11 macroblocks (1, 12, 23), after
            // a gap and after a macroblock without a vector.
            const bool predicted = lastMc && diff == 1 && mb.mba != 1 && mb.mba != 12 && mb.mba != 23;
            PutMvd(out, Difference(mb.mvx, predicted ? mvx : 0));
            PutMvd(out, Difference(mb.mvy, predicted ? mvy : 0));
        }
        out.Append(mb.data);
        last = mb.mba;
        lastMc = HasMvd(mtype);
        mvx = lastMc ? mb.mvx : 0;
        mvy = lastMc ? mb.mvy : 0;
    }
};

} // namespace

H261Depacketizer::Status H261Depacketizer::AddPacket(const uint8_t* payload, size_t length, bool marker,
                                                     uint16_t sequence)
{
    if (length < H261PayloadHeader::kSize)
        return Status::Rejected;
    const H261PayloadHeader h = H261PayloadHeader::Unpack(payload);
    if (h.gobn > 12)
        return Status::Rejected;
    // The cast makes 0 the successor of 65535. A repeated or reordered packet also counts as a
    // loss.
    const bool loss = m_havePacket && sequence != static_cast<uint16_t>(m_lastSequence + 1);
    m_havePacket = true;
    m_lastSequence = sequence;

    const size_t begin = H261PayloadHeader::kSize * 8 + static_cast<size_t>(h.sbit);
    const size_t end = length * 8 - static_cast<size_t>(h.ebit);
    if (begin < end) {
        if (StartsOnItsOwn(payload, begin, end, h.gobn)) {
            CloseSegment();
            // A picture start code is 20 bits with value 0x10. A GOB start shares the first 16
            // bits but has its non-zero number in the last four.
            const bool pictureStart = h.gobn == 0 && H261BitReader(payload, begin, end).Peek(20) == 0x10;
            // Gathered data at this point means the previous picture's marker never came, so that
            // picture is finished first.
            if (pictureStart && (m_pictureHeader || !m_gobs.empty()))
                FinishPicture();
            m_segment = Segment{};
            if (h.gobn != 0)
                m_segment->start = H261ParseStart{h.gobn, h.mbap, h.quant, h.hmvd, h.vmvd};
            m_broken = false;
            // A continuation must follow directly and meet the last packet within the same byte: 3
            // bits unused at the end there and 5 skipped here make 8.
            m_segment->bits.PutBits(payload, begin, end);
        } else if (!loss && m_segment && !m_broken && (m_segment->lastEbit + h.sbit) % 8 == 0) {
            m_segment->bits.PutBits(payload, begin, end);
        } else {
            CloseSegment();
            // Continuations are now dropped until a packet arrives that can be parsed on its own.
            m_broken = true;
        }
        if (m_segment)
            m_segment->lastEbit = h.ebit;
        m_inPicture = true;
    }
    if (marker)
        FinishPicture();
    return Status::Accepted;
}

void H261Depacketizer::Flush()
{
    if (m_inPicture)
        FinishPicture();
}

std::vector<std::vector<uint8_t>> H261Depacketizer::TakePictures()
{
    std::vector<std::vector<uint8_t>> pictures;
    pictures.swap(m_ready);
    return pictures;
}

bool H261Depacketizer::StartsOnItsOwn(const uint8_t* data, size_t begin, size_t end, int gobn) const
{
    if (gobn != 0)
        return true;
    // With GOB number 0 the payload must open with the 16-bit prefix common to picture and GOB
    // start codes. Otherwise the payload header supplies the parser's starting state.
    return H261BitReader(data, begin, end).Peek(16) == 1;
}

void H261Depacketizer::CloseSegment()
{
    if (!m_segment)
        return;
    const H261ParseResult result =
        H261Parser::Parse(m_segment->bits.Data(), 0, m_segment->bits.BitCount(), m_segment->start);
    m_segment.reset();
    if (result.pictureHeader) {
        m_pictureHeader = true;
        m_tr = result.tr;
        m_cif = result.cif;
    }
    // Should two pictures run together (both their ends lost), the newer macroblocks win.
    for (const H261Macroblock& mb : result.macroblocks)
        m_gobs[mb.gob].insert_or_assign(mb.mba, mb);
}

void H261Depacketizer::FinishPicture()
{
    // Comes first so that the last segment's macroblocks and picture header are part of this
    // picture.
    CloseSegment();
    m_broken = false;
    m_inPicture = false;
    if (m_pictureHeader || !m_gobs.empty())
        Rebuild(PictureIsCif());
    m_pictureHeader = false;
    m_gobs.clear();
}

bool H261Depacketizer::PictureIsCif() const
{
    if (m_pictureHeader)
        return m_cif;
    if (m_knownFormat)
        return m_lastCif;
    // With neither a header nor an earlier picture, the GOB numbers decide: QCIF has only 1, 3 and
    // 5, so an even or higher number means CIF.
    for (const auto& [gn, mbs] : m_gobs)
        if (gn > 5 || gn % 2 == 0)
            return true;
    return false;
}

void H261Depacketizer::Rebuild(bool cif)
{
    H261BitWriter out;
    // Without a header the temporal reference continues from the last picture, modulo 32, so 31 is
    // followed by 0.
    const int tr = m_pictureHeader ? m_tr : (m_lastTr + 1) & 31;
    out.Put(0x10, 20);
    out.Put(static_cast<uint32_t>(tr), 5);
    out.Put(cif ? 0x07 : 0x03, 6);
    out.PutBit(false);
    int count = 0;
    const auto writeGob = [&](int gn) {
        GobWriter gob{out};
        const auto it = m_gobs.find(gn);
        const bool any = it != m_gobs.end() && !it->second.empty();
        // Starting with the first macroblock's quantiser spares that macroblock a change of its
        // own. A GOB that did not arrive still gets its header, and its macroblocks count as
        // skipped.
        gob.Header(gn, any ? it->second.begin()->second.quant : kUnusedQuant);
        if (!any)
            return;
        for (const auto& [mba, mb] : it->second) {
            gob.Macroblock(mb);
            ++count;
        }
    };
    if (cif) {
        for (int gn = 1; gn <= 12; ++gn)
            writeGob(gn);
    } else {
        // GOBs with other numbers are left out of a QCIF picture, even if macroblocks were stored
        // for them.
        for (int gn : kQcifGobs)
            writeGob(gn);
    }
    m_ready.push_back(out.Bytes());
    m_knownFormat = true;
    m_lastCif = cif;
    m_lastTr = tr;
    m_lastMacroblocks = count;
}
