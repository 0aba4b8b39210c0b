#pragma once

#include "media/H261BitWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A place where a packet may start: a picture or GOB header, or a macroblock that is not the first
// of its GOB. gobn, mbap and quant are the packet header's values for a packet starting here.
struct H261CutPoint
{
    size_t bit = 0;
    int gobn = 0;
    int mbap = 0;
    int quant = 0;
};

struct H261CodedPicture
{
    H261BitWriter bits;
    std::vector<H261CutPoint> cuts;
    int codedMacroblocks = 0;
};

// Intra-only H.261 encoder for QCIF with conditional replenishment: a macroblock is coded when it
// differs from the last version sent. Background fill N also sends 1/N of the picture each time in
// turn, so every macroblock is refreshed at least every N pictures and a receiver that lost packets
// converges again.
class H261Encoder
{
public:
    static constexpr int kWidth = 176;
    static constexpr int kHeight = 144;
    static constexpr size_t kPictureBytes = kWidth * kHeight * 3 / 2;

    H261Encoder();

    void SetQuantizer(int quant);
    void SetBackgroundFill(int pictures);
    int GetQuantizer() const { return m_quant; }
    // Every byte of the reference becomes 128, so that the whole picture is sent again.
    void ResetReference();

    // Codes one picture of Y (176 x 144), Cb and Cr (88 x 72) planes.
    void Encode(const uint8_t* yuv, H261CodedPicture& out);

private:
    bool Changed(const uint8_t* yuv, int mbx, int mby) const;
    bool Due(int index) const;
    int FillPerPicture() const;
    void CodeGob(const uint8_t* yuv, int gn, H261CodedPicture& out);
    void CodeMacroblock(const uint8_t* yuv, int mbx, int mby, H261BitWriter& out);
    void CodeBlock(const uint8_t* plane, int stride, int x, int y, H261BitWriter& out) const;
    void Remember(const uint8_t* yuv, int mbx, int mby);

    std::vector<uint8_t> m_reference;
    int m_quant = 4;
    int m_fill = 20;
    int m_fillCursor = 0;
    int m_tr = 0;
};
