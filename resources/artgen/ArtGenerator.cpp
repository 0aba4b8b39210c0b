// Draws the program's bitmaps and icons into PNG files named by resource id.
// Each window family draws its own art in a file of its own; this calls them in turn.
// Usage: talvora-artgen <output folder>
#include "ArtKit.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

namespace artgen {
void DrawPresenceArt();
void DrawMenuArt();
void DrawFrameArt();
void DrawSliderArt();
void DrawChatArt();
void DrawPanelArt();
void DrawLoginArt();
void DrawContactArt();
void DrawPopupArt();
void DrawConferenceArt();
void DrawOptionsArt();
} // namespace artgen

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: talvora-artgen <output folder>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    artgen::SetOutputFolder(folder);
    artgen::DrawPresenceArt();
    artgen::DrawMenuArt();
    artgen::DrawFrameArt();
    artgen::DrawSliderArt();
    artgen::DrawChatArt();
    artgen::DrawPanelArt();
    artgen::DrawLoginArt();
    artgen::DrawContactArt();
    artgen::DrawPopupArt();
    artgen::DrawConferenceArt();
    artgen::DrawOptionsArt();
    return 0;
}
