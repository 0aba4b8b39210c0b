// The browser's local link to the messenger: a byte stream of data-copy records, and each record
// on its own.
#include "FuzzTarget.h"

#include "common/CEbsCopyDataInfo.h"

void fuzz::One(const std::uint8_t* data, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    std::size_t sum = 0;
    if (const auto one = CEbsCopyDataInfo::Decode(all))
        sum += one->Encode().size();
    Input in(data, size);
    CEbsCopyDataReader reader;
    while (in.Left() > 0) {
        const std::vector<std::uint8_t> part = in.Bytes(1 + in.U8() * 16);
        reader.Append(std::string_view(reinterpret_cast<const char*>(part.data()), part.size()));
        while (const auto record = reader.Next())
            sum += record->Encode().size();
    }
    Keep(sum);
}

std::vector<fuzz::Seed> fuzz::Seeds()
{
    std::string stream(1, '\xFF');
    stream += CEbsCopyDataInfo{1, 0, "http://127.0.0.1/"}.Encode();
    stream += CEbsCopyDataInfo::End().Encode();
    return {{"url_and_end", FromText(stream)}};
}
