// The rules under the options dialog and the wizard: which devices a new user starts with, which
// mixer a device belongs to, the level of a recorded block, and the test sound's file.
#include "app/CLevelCapture.h"
#include "app/CMediaSessions.h"
#include "app/CSoundDeviceNames.h"
#include "app/CVolumeTestSound.h"
#include "common/CRegSettings.h"
#include "tests/app/AudioFakes.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(DefaultDevices, AHeadsetServesVoiceChatAndAnyOtherDeviceTheSystem)
{
    // Each case lists the players in the order found, then the expected voice device and system
    // device. An empty string means that no device is chosen. In the UAC Headset and USB Speaker
    // cases the system device is empty: a USB device passed over for voice does not fall back to
    // the system role.
    struct Case
    {
        QStringList players;
        const char* voice;
        const char* system;
    };
    const Case cases[] = {
        {{"USB Speaker", "HDA Intel"}, "USB Speaker", "HDA Intel"},
        {{"HDA Intel", "USB Speaker"}, "USB Speaker", "HDA Intel"},
        // A "UAC" name beats every "USB" name, wherever it stands.
        {{"UAC Headset", "USB Speaker"}, "UAC Headset", ""},
        {{"USB Speaker", "UAC Headset"}, "UAC Headset", ""},
        // Of two names of a kind the later one wins.
        {{"UAC One", "UAC Two", "HDA", "pulse"}, "UAC Two", "pulse"},
        // The prefix is case-sensitive and must start the name.
        {{"usb speaker", "My USB"}, "", "My USB"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        const CDefaultDevices chosen = ChooseDefaultDevices(c.players);
        // The joined player list in the message tells which row failed.
        EXPECT_EQ(chosen.soundDeviceID, QString::fromUtf8(c.voice)) << c.players.join(',').toStdString();
        EXPECT_EQ(chosen.sysSoundDeviceID, QString::fromUtf8(c.system)) << c.players.join(',').toStdString();
    }
}

TEST(MixerName, ACardDeviceBelongsToTheMixerOfItsCardAndAVirtualDeviceToNone)
{
    // One card name, "USB Audio", begins another, "USB Audio Device", so a search that stopped at
    // the first match could pick the wrong card.
    const std::set<std::string> cards = {"HDA Intel PCH", "USB Audio", "USB Audio Device", "Loopback"};
    const auto isMixer = [&cards](const std::string& name) { return cards.count(name) > 0; };
    struct Case
    {
        const char* device;
        const char* mixer;
    };
    const Case cases[] = {
        {"HDA Intel PCH: ALC892 Analog (hw:0,0)", "HDA Intel PCH"},
        {"HDA Intel PCH: HDMI 0 (hw:0,3)", "HDA Intel PCH"},
        {"USB Audio: - (hw:1,0)", "USB Audio"},
        // The longest card name that begins the device name.
        {"USB Audio Device: USB Audio (hw:2,0)", "USB Audio Device"},
        {"Loopback", "Loopback"},
        {"default", ""},
        {"pulse", ""},
        {"null", ""},
        {"wav:/tmp/in.wav|/tmp/out.wav", ""},
        {"", ""},
        {":", ""},
    };
    // For "USB Audio Device: USB Audio (hw:2,0)" both USB cards match the start, and the longer
    // one must win. "Loopback" matches as a whole, without a colon, and a name that no card begins
    // gives an empty string.
    for (const Case& c : cases)
        EXPECT_EQ(MixerNameForDevice(c.device, isMixer), c.mixer) << c.device;
}

TEST(MixerName, FollowsTheMixersThatOpen)
{
    audiotest::AudioRig rig;
    CAudioMixer mixer(rig.mixers);
    EXPECT_EQ(mixer.EnumMixers(), 2);
    // This overload asks the mixer object itself which names exist; a card it does not have gives
    // an empty name even when the device name has the usual form.
    EXPECT_EQ(MixerNameForDevice("USB Headset: USB Audio (hw:1,0)", mixer), "USB Headset");
    EXPECT_EQ(MixerNameForDevice("Other Card: Analog (hw:2,0)", mixer), "");
}

// The voice chats set up the same card as the wizard: the one the chosen device belongs to.
TEST(MixerName, VoiceChatsSetUpTheCardOfTheirDevice)
{
    using C = MixerControlType;
    QTemporaryDir home;
    // Set before the first CRegSettings is made, so that the settings written below belong to the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    audiotest::AudioRig rig;
    const struct
    {
        const char* device;
        int card;
    } cases[] = {
        {"USB Headset: USB Audio (hw:1,0)", 1}, {"HDA Intel PCH: ALC892 Analog (hw:0,0)", 0}, {"null", 0}};
    for (const auto& c : cases) {
        // Fresh cards for each case, so mute states set by the previous case cannot satisfy this
        // one.
        rig.mixers.mixers = {audiotest::Card("HDA Intel PCH"), audiotest::Card("USB Headset")};
        CRegSettings().WriteString(reg::kSoundDeviceID, QString::fromUtf8(c.device));
        CRegSettings().WriteString(reg::kSysSoundDeviceID, QStringLiteral("null"));
        CMediaSessions media("127.0.0.1");
        media.SetMixerFactory([&rig] { return std::make_unique<CAudioMixer>(rig.mixers); });
        int created = 0;
        ASSERT_EQ(media.CreateAudioMixer(created), 1) << c.device;
        for (int card : {0, 1}) {
            // Only the card of the device may have its speakers unmuted. For the USB Headset row,
            // card 1 must read 0 and card 0 must read 1; "null" belongs to no card and is expected
            // to end at card 0.
            EXPECT_EQ(audiotest::ControlOf(rig.mixers, card, audiotest::kSpeakers, C::Mute).values[0],
                      card == c.card ? 0 : 1)
                << c.device << " card " << card;
        }
    }
}

TEST(RecordedLevel, FirstSampleGivesTheBarAndTheMeter)
{
    // Samples are unsigned 8-bit values with silence at 128, and both results depend on the
    // distance d from it, so 168 and 88 (d = 40) agree. The bar is d * 100 / 128 rounded down:
    // 4000 / 128 gives 31. The meter is 0 for d below 4, 2 * d from 4 to 63, and d itself from 64,
    // so it falls from 126 at 191 to 64 at 192.
    struct Case
    {
        int sample;
        int progress;
        int meter;
    };
    const Case cases[] = {
        {128, 0, 0},   {0, 100, 128}, {255, 99, 127}, {131, 2, 0},   {125, 2, 0},    {132, 3, 8},
        {168, 31, 80}, {88, 31, 80},  {191, 49, 126}, {192, 50, 64}, {228, 78, 100}, {28, 78, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLevelCapture::ProgressOf(c.sample), c.progress) << c.sample;
        EXPECT_EQ(CLevelCapture::MeterLevelOf(c.sample), c.meter) << c.sample;
    }
}

TEST(RecordedLevel, EightBitValueOfASixteenBitSample)
{
    EXPECT_EQ(CLevelCapture::EightBitOf(0), 128);
    EXPECT_EQ(CLevelCapture::EightBitOf(-32768), 0);
    EXPECT_EQ(CLevelCapture::EightBitOf(32767), 255);
    EXPECT_EQ(CLevelCapture::EightBitOf(audiotest::SampleOf(168)), 168);
    // -1 must round down to 127. Dividing by 256 with truncation toward zero would give 128, the
    // value of silence.
    EXPECT_EQ(CLevelCapture::EightBitOf(-1), 127);
}

TEST(TestSound, OnlyEightKilohertzSixteenBitMonoIsPlayed)
{
    QTemporaryDir dir;
    // Distinct values with alternating signs reveal a lost sample, a wrong order or a lost sign.
    const std::vector<std::int16_t> ramp = {1, -2, 3, -4, 5};
    struct Case
    {
        const char* name;
        int rate;
        int channels;
        bool loads;
    };
    // Each refused file differs from the good one in a single property, the rate or the channel
    // count.
    const Case cases[] = {
        {"good.wav", 8000, 1, true}, {"fast.wav", 22050, 1, false}, {"stereo.wav", 8000, 2, false}};
    for (const Case& c : cases) {
        audiotest::WriteWav(dir.filePath(c.name), ramp, c.rate, c.channels);
        std::vector<std::int16_t> samples;
        EXPECT_EQ(CVolumeTestSound::LoadWav(dir.filePath(c.name), samples), c.loads) << c.name;
        if (c.loads) {
            EXPECT_EQ(samples, ramp);
        }
    }
    std::vector<std::int16_t> samples;
    EXPECT_FALSE(CVolumeTestSound::LoadWav(dir.filePath("missing.wav"), samples));
    EXPECT_FALSE(CVolumeTestSound::LoadWav(QString(), samples));
    // A header cut short, and a data chunk that claims more than the file holds.
    QFile cut(dir.filePath("cut.wav"));
    cut.open(QIODevice::WriteOnly);
    // The length is passed because the text contains zero bytes, at which a plain string write
    // would stop. The file ends right after the "fmt " tag, before the chunk's size.
    cut.write("RIFF\x10\0\0\0WAVEfmt ", 16);
    cut.close();
    EXPECT_FALSE(CVolumeTestSound::LoadWav(cut.fileName(), samples));
    audiotest::WriteWav(dir.filePath("long.wav"), ramp);
    QFile grown(dir.filePath("long.wav"));
    // ReadWrite keeps the existing contents; WriteOnly alone would truncate the file.
    grown.open(QIODevice::ReadWrite);
    // Offset 40 is the size field of the data chunk behind a plain 44-byte header. The
    // little-endian bytes claim 65535 bytes where five samples take 10, and loading must still
    // return exactly those five.
    grown.seek(40);
    grown.write("\xff\xff\x00\x00", 4);
    grown.close();
    ASSERT_TRUE(CVolumeTestSound::LoadWav(grown.fileName(), samples));
    EXPECT_EQ(samples, ramp);
}

// The sound the program ships for the volume test is one it can play.
TEST(TestSound, TheShippedLoopLoads)
{
    std::vector<std::int16_t> samples;
    ASSERT_TRUE(CVolumeTestSound::LoadWav(
        QStringLiteral(TALVORA_SOURCE_DIR "/resources/sounds/rock_loop.wav"), samples));
    // At the required 8000 samples a second, 32000 samples are four seconds of sound.
    EXPECT_EQ(samples.size(), 32000u);
}

} // namespace
