/*
 * Walks a stretch of bits and lists the macroblocks that read completely, with quantisers and
 * vectors made absolute and the block data copied as raw bits. Walker moves between start codes
 * and macroblocks and carries in State what the next relative code depends on. After bad data it
 * closes the GOB and searches for the next start code, so macroblocks found earlier are kept.
 * Coefficients are read only to check them and find where the data ends.
 */
#include "media/H261Parser.h"

#include "media/H261BitReader.h"
#include "media/H261Tables.h"

namespace {

using namespace H261Tables;

// Values of the last complete macroblock, against which the next one's address, quantiser and
// vector are read.
struct State
{
    int gob = 0; // 0: no GOB open
    int mba = 0;
    int quant = 0;
    int mvx = 0;
    int mvy = 0;
    bool lastMc = false;
};

int Wrap(int v)
{
    // A predictor of 14 and a difference of 5 give 19, which stands for -13.
    if (v <= -16)
        return v + 32;
    if (v >= 16)
        return v - 32;
    return v;
}

bool ParseBlock(H261BitReader& in, bool intra)
{
    int i = 0;
    if (intra) {
        const uint32_t dc = in.Get(8);
        // The intra DC codes 0 and 128 are not used in H.261, so either one means damaged data.
        if ((dc & 0x7F) == 0)
            return false;
        i = 1;
    }
    // Without a DC byte, the first coefficient reads the short code differently, as a block cannot
    // begin with its end-of-block code.
    bool first = !intra;
    for (;;) {
        int run = 0;
        int level = 0;
        const int r = GetCoefficient(in, first, &run, &level);
        if (r < 0 || in.Overrun())
            return false;
        if (r == 1)
            return true;
        first = false;
        // i counts the coefficients covered so far: after the DC, a run of 62 reaches 64, the last
        // position allowed.
        i += run + 1;
        if (i > 64)
            return false;
    }
}

// Reads one macroblock after its MBA; false when any part of it is invalid or missing.
bool ParseMacroblock(H261BitReader& in, State& st, int diff, H261Macroblock& mb)
{
    // st.mba is 0 after a GOB header, which makes the first difference an absolute address.
    const int mba = st.mba + diff;
    if (mba > 33)
        return false;
    const int mtype = GetMtype(in);
    if (mtype < 0)
        return false;
    int quant = st.quant;
    if (HasQuant(mtype)) {
        quant = static_cast<int>(in.Get(5));
        if (quant == 0)
            return false;
    }
    int mvx = 0;
    int mvy = 0;
    if (HasMvd(mtype)) {
        const bool predicted = st.lastMc && diff == 1 && mba != 1 && mba != 12 && mba != 23;
        bool okx = false;
        bool oky = false;
        const int dx = GetMvd(in, &okx);
        const int dy = GetMvd(in, &oky);
        if (!okx || !oky)
            return false;
        mvx = Wrap((predicted ? st.mvx : 0) + dx);
        mvy = Wrap((predicted ? st.mvy : 0) + dy);
    }
    // The copied data starts after the vector and so includes the block pattern, if there is one.
    const size_t dataStart = in.Position();
    int cbp = IsIntra(mtype) ? 63 : 0;
    if (HasCbp(mtype)) {
        cbp = GetCbp(in);
        if (cbp < 0)
            return false;
    }
    // The highest of six bits is the first block: a pattern of 36 (32 + 4) selects blocks 0 and 3.
    for (int b = 0; b < 6; ++b)
        if ((cbp & (32 >> b)) && !ParseBlock(in, IsIntra(mtype)))
            return false;
    if (in.Overrun() || quant == 0)
        return false;
    mb.gob = st.gob;
    mb.mba = mba;
    mb.mtype = mtype;
    mb.quant = quant;
    mb.mvx = mvx;
    mb.mvy = mvy;
    mb.data.PutBits(in.Data(), dataStart, in.Position());
    // The state changes only once the whole macroblock has proved valid.
    st.mba = mba;
    st.quant = quant;
    st.mvx = mvx;
    st.mvy = mvy;
    st.lastMc = HasMvd(mtype);
    return true;
}

bool SeekStartCode(H261BitReader& in)
{
    // A start code is of use only with the four-bit GOB number after its 16 bits.
    while (in.Left() >= 20) {
        if (in.Peek(16) == 1)
            return true;
        in.Skip(1);
    }
    return false;
}

class Walker
{
public:
    Walker(H261BitReader& in, H261ParseResult& out) : m_in(in), m_out(out) {}

    void Run(const H261ParseStart& start)
    {
        if (start.gob != 0) {
            m_st.gob = start.gob;
            // The header holds the previous address minus one, so mbap 6 means that macroblock 7
            // came last.
            m_st.mba = start.mbap + 1;
            m_st.quant = start.quant;
            m_st.mvx = start.hmvd;
            m_st.mvy = start.vmvd;
            // The start values have no motion flag. A zero vector predicts zero either way, so
            // treating it as no motion changes nothing.
            m_st.lastMc = start.hmvd != 0 || start.vmvd != 0;
        }
        while (m_in.Left() > 0) {
            if (m_in.Peek(16) == 1) {
                if (!StartCode())
                    return;
                continue;
            }
            // With no GOB open, nothing tells where a macroblock belongs, so the bits are skipped
            // up to a start code.
            if (m_st.gob == 0 || !Macroblock()) {
                if (m_in.Left() >= 16)
                    ++m_out.errors; // a tail shorter than any start code is the usual padding
                m_st.gob = 0;
                if (!SeekStartCode(m_in))
                    return;
            }
        }
    }

private:
    // Returns false at a second picture header, which ends this stretch.
    bool StartCode()
    {
        const size_t at = m_in.Position();
        m_in.Skip(16);
        const int gn = static_cast<int>(m_in.Get(4));
        if (gn == 0) {
            if (m_out.pictureHeader || !m_out.macroblocks.empty()) {
                // Going back leaves the second header unread, so the result holds one picture
                // only.
                m_in.Seek(at);
                return false;
            }
            PictureHeader();
        } else {
            GobHeader(gn);
        }
        if (m_in.Overrun()) {
            m_st.gob = 0;
            // A header cut short by the end of the data moves the reader to the end, which stops
            // Run.
            m_in.Seek(m_in.End());
        }
        return true;
    }

    void PictureHeader()
    {
        m_out.tr = static_cast<int>(m_in.Get(5));
        const uint32_t ptype = m_in.Get(6);
        m_out.cif = (ptype >> 2) & 1;
        // Each 1 bit announces eight more bits of extra information; a 0 ends the list.
        while (m_in.Get(1) && !m_in.Overrun())
            m_in.Skip(8);
        m_out.pictureHeader = !m_in.Overrun();
        m_st.gob = 0;
    }

    void GobHeader(int gn)
    {
        const int gquant = static_cast<int>(m_in.Get(5));
        while (m_in.Get(1) && !m_in.Overrun())
            m_in.Skip(8);
        // A GOB header restarts addresses and vector prediction. If it is invalid, gob stays 0 and
        // its macroblocks are passed over.
        m_st = State{};
        if (gn > 12 || gquant == 0) {
            ++m_out.errors;
            return;
        }
        m_st.gob = gn;
        m_st.quant = gquant;
    }

    bool Macroblock()
    {
        int diff = 0;
        do {
            diff = GetMba(m_in);
        } while (diff == kMbaStuffing && !m_in.Overrun());
        if (diff == kMbaStartCode) {
            // The start code has been consumed here; stepping back 16 bits lets Run handle it.
            m_in.Seek(m_in.Position() - 16);
            return true;
        }
        if (diff < 0 || m_in.Overrun())
            return false;
        H261Macroblock mb;
        if (!ParseMacroblock(m_in, m_st, diff, mb))
            return false;
        m_out.macroblocks.push_back(std::move(mb));
        return true;
    }

    H261BitReader& m_in;
    H261ParseResult& m_out;
    State m_st;
};

} // namespace

H261ParseResult H261Parser::Parse(const uint8_t* data, size_t begin, size_t end, const H261ParseStart& start)
{
    H261ParseResult result;
    H261BitReader in(data, begin, end);
    Walker(in, result).Run(start);
    return result;
}
