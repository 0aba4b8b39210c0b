/*
 * Names the numbers that tell one PR message from another. They go in tens, one ten per operation:
 * a request ends in 0, its response in 1 and its reject in 2, so 11020 is answered by 11021 or
 * 11022. The three indications also end in 0, so the last digit alone does not tell a request from
 * an indication. The constants are plain u32 values, the integer width that the PR records
 * serialise, and can serve as case labels.
 */
#pragma once

#include <cstdint>

// PR message types. 11010 to 11012 travel on the PR link; every other type inside the CSS link
// after log-in.
namespace prtype {

inline constexpr std::uint32_t AuthenticationRequest = 11010;
inline constexpr std::uint32_t AuthenticationResponse = 11011;
inline constexpr std::uint32_t AuthenticationReject = 11012;
inline constexpr std::uint32_t FavoriteListRequest = 11020;
inline constexpr std::uint32_t FavoriteListResponse = 11021;
inline constexpr std::uint32_t FavoriteListReject = 11022;
inline constexpr std::uint32_t UserStateListRequest = 11030;
inline constexpr std::uint32_t UserStateListResponse = 11031;
inline constexpr std::uint32_t UserStateListReject = 11032;
inline constexpr std::uint32_t AddFavoriteRequest = 11060;
inline constexpr std::uint32_t AddFavoriteUserResponse = 11061;
inline constexpr std::uint32_t AddFavoriteUserReject = 11062;
inline constexpr std::uint32_t UpdateFavoriteRequest = 11070;
inline constexpr std::uint32_t UpdateFavoriteUserResponse = 11071;
inline constexpr std::uint32_t UpdateFavoriteUserReject = 11072;
inline constexpr std::uint32_t RemoveFavoriteRequest = 11080;
inline constexpr std::uint32_t RemoveFavoriteUserResponse = 11081;
inline constexpr std::uint32_t RemoveFavoriteUserReject = 11082;
// The pair keeps the endings 1 and 2 of its ten, although no constant names 11090.
inline constexpr std::uint32_t UpdateClientPasswordResponse = 11091;
inline constexpr std::uint32_t UpdateClientPasswordReject = 11092;
inline constexpr std::uint32_t UpdateClientInfoRequest = 11100;
inline constexpr std::uint32_t UpdateClientInfoResponse = 11101;
inline constexpr std::uint32_t UpdateClientInfoReject = 11102;
// Has a ten of its own, apart from UpdateClientInfoRequest (11100), with neither a response nor a
// reject constant.
inline constexpr std::uint32_t ChangeClientInfoRequest = 11110;
inline constexpr std::uint32_t SearchClientInfoRequest = 11120;
inline constexpr std::uint32_t SearchClientInfoResponse = 11121;
inline constexpr std::uint32_t SearchClientInfoReject = 11122;
// An indication takes the 0 of its ten and has no response or reject constant beside it; the same
// goes for 11180 and 13080.
inline constexpr std::uint32_t UserStateIndication = 11130;
inline constexpr std::uint32_t FavoriteGroupListRequest = 11140;
inline constexpr std::uint32_t FavoriteGroupListResponse = 11141;
inline constexpr std::uint32_t FavoriteGroupListReject = 11142;
inline constexpr std::uint32_t AddFavoriteGroupRequest = 11150;
inline constexpr std::uint32_t AddFavoriteGroupResponse = 11151;
inline constexpr std::uint32_t AddFavoriteGroupReject = 11152;
inline constexpr std::uint32_t UpdateFavoriteGroupRequest = 11160;
inline constexpr std::uint32_t UpdateFavoriteGroupResponse = 11161;
inline constexpr std::uint32_t UpdateFavoriteGroupReject = 11162;
inline constexpr std::uint32_t RemoveFavoriteGroupRequest = 11170;
inline constexpr std::uint32_t RemoveFavoriteGroupResponse = 11171;
inline constexpr std::uint32_t RemoveFavoriteGroupReject = 11172;
inline constexpr std::uint32_t ForcedLogoutIndication = 11180;
inline constexpr std::uint32_t UserBlockingRequest = 13070;
inline constexpr std::uint32_t UserBlockingResponse = 13071;
inline constexpr std::uint32_t UserBlockingReject = 13072;
inline constexpr std::uint32_t AddFavoriteIndication = 13080;

} // namespace prtype
