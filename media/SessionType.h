#pragma once

// Media session types; the windows create 0, 1 and 3.
enum SessionType : int
{
    ST_AUDIO_CALL = 0,
    ST_AUDIO_CONF = 1,
    ST_AUDIO_CALL2 = 2,
    ST_VIDEO_CALL = 3,
    ST_VIDEO_SEND = 4,
    ST_VIDEO_CONF = 5,
    ST_VIDEO_HIDDEN = 6
};

inline bool IsAudioSession(int type)
{
    return type >= ST_AUDIO_CALL && type <= ST_AUDIO_CALL2;
}
