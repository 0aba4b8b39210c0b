#pragma once

#include "media/H261BitWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One macroblock as received, with what a decoder needs to place it anywhere in a rebuilt stream.
struct H261Macroblock
{
    int gob = 0;
    int mba = 0;   // 1..33 within the GOB
    int mtype = 0; // H261Tables::Mtype as sent
    int quant = 0; // quantiser in effect for this macroblock
    int mvx = 0;   // motion vector (not a difference), -15..15
    int mvy = 0;
    H261BitWriter data; // CBP and block bits as sent
};

struct H261ParseResult
{
    bool pictureHeader = false;
    int tr = 0;
    bool cif = false;
    std::vector<H261Macroblock> macroblocks;
    int errors = 0; // damaged stretches skipped to the next start code
};

// Where a stretch of bits starts: at a start code (gob 0), or inside a GOB as a payload header says.
struct H261ParseStart
{
    int gob = 0;
    int mbap = 0;
    int quant = 0;
    int hmvd = 0;
    int vmvd = 0;
};

// Checks and splits H.261 bits into macroblocks. Every code is checked against the standard's tables;
// a macroblock that does not parse whole (damaged, cut short) is left out, and parsing resumes at the
// next start code. Stops before a second picture header.
class H261Parser
{
public:
    static H261ParseResult Parse(const uint8_t* data, size_t begin, size_t end, const H261ParseStart& start);
};
