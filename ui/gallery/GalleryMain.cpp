// Shows every control of ui/ in its states, with the program's artwork.
// talvora-gallery [--screenshot <file.png>]
#include "ui/Bitmaps.h"
#include "ui/CBorderRichEditCtrl.h"
#include "ui/CColorPaletteDlg.h"
#include "ui/CColorPickerButton.h"
#include "ui/CHoverButton.h"
#include "ui/CIconMenu.h"
#include "ui/CImageList.h"
#include "ui/CInPlaceComboDelegate.h"
#include "ui/CLevelMeter.h"
#include "ui/CMicVolumeSlider.h"
#include "ui/CNumberEdit.h"
#include "ui/CPageTabCtrl.h"
#include "ui/CPercentProgressCtrl.h"
#include "ui/CQGroupBox.h"
#include "ui/CShellFolderTree.h"
#include "ui/CSpeakerVolumeSlider.h"
#include "ui/CStatusButton.h"
#include "ui/DrawSkinFrame.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A COLORREF holds blue in the high byte and red in the low one, so 0xFFFF00 is cyan and not
// yellow. Both constants are used as mask colours for the image strips.
constexpr COLORREF kCyan = 0xFFFF00;
constexpr COLORREF kMenuMask = 0xC8D0D4;

// Setting the layout makes the box the parent of the widgets in it, so a section can be built from
// parentless widgets. The box itself has no parent until a row takes it.
QGroupBox* Section(const QString& title, QLayout* layout)
{
    auto* box = new QGroupBox(title);
    box->setLayout(layout);
    return box;
}

QLabel* Caption(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.9);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: #6b6f85"));
    return label;
}

// Returns its argument so that a widget can be sized inside the addWidget call.
QWidget* Fixed(QWidget* widget, int w, int h)
{
    widget->setFixedSize(w, h);
    return widget;
}

// sendEvent delivers the event before it returns, so an event on the stack is enough. The real
// mouse pointer does not move.
void SendMove(QWidget* widget, const QPoint& at, Qt::MouseButtons buttons = Qt::NoButton)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// No release follows, so the widget is left in the middle of a press, which is the look the
// gallery wants to show.
void SendPress(QWidget* widget, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// ---------------------------------------------------------------- sections

QGroupBox* StatusButtons()
{
    auto* grid = new QGridLayout;
    // The array order decides the grid cell, and the second entry is the one that gets the hover
    // look. The texts are UTF-8 bytes, hence fromUtf8 below.
    const std::pair<int, const char*> states[] = {{2, "김하늘 (온라인)"},
                                                  {3, "김하늘 (자리 비움)"},
                                                  {5, "김하늘 (다른 용무 중)"},
                                                  {1, "김하늘 (오프라인)"}};
    int row = 0;
    for (const auto& [status, text] : states) {
        auto* button = new CStatusButton(486, CStatusButton::PresenceMode);
        button->SetStatus(status);
        button->SetText(QString::fromUtf8(text));
        // `row` counts buttons and not grid rows: 0 to 3 land in cells (0,0), (0,1), (1,0) and
        // (1,1).
        grid->addWidget(Fixed(button, 180, 42), row / 2, row % 2);
        if (row == 1) {
            // The enter event goes straight to the handler, so this works although the button is
            // not on screen yet. The three points are the local, scene and global positions.
            QEnterEvent enter(QPointF(60, 10), QPointF(60, 10), QPointF(60, 10));
            QApplication::sendEvent(button, &enter);
        }
        ++row;
    }
    auto* group = new CStatusButton(331, CStatusButton::BitmapMode);
    group->SetText(QStringLiteral("받는 그룹 : 개발팀"));
    grid->addWidget(Fixed(group, 300, 48), 2, 0, 1, 2);
    auto* im = new CStatusButton(0, CStatusButton::BitmapMode);
    im->SetText(QStringLiteral("받는 사람 : 이바다 [sea]"));
    grid->addWidget(Fixed(im, 250, 50), 3, 0, 1, 2);
    grid->addWidget(Caption(QStringLiteral("presence mode (2nd: under the mouse) · title mode")), 4, 0, 1, 2);
    return Section(QStringLiteral("CStatusButton"), grid);
}

CHoverButton* FaceButton(int n, int h, int d, int p, const QString& tip, const QSize& size)
{
    auto* button = new CHoverButton(0);
    button->LoadBitmaps(n, h, d, p);
    button->EnableToolTip();
    button->SetToolTipText(tip);
    button->setFixedSize(size);
    return button;
}

// Every window's face buttons in their four looks; a disabled face without a look of its own is faded.
QGroupBox* HoverButtons()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    struct Face
    {
        int n, h, d, p;
        const char* tip;
        QSize size;
    } const faces[] = {
        {469, 469, 469, 469, "굵게", {19, 19}},       {467, 467, 467, 467, "밑줄", {19, 19}},
        {587, 589, 587, 588, "음성 대화", {144, 22}}, {614, 616, 614, 615, "브라우징 끝내기", {144, 22}},
        {347, 349, 347, 348, "로그인", {93, 30}},     {350, 352, 350, 351, "닫기", {42, 30}},
        {715, 714, 715, 716, "회원 가입", {146, 28}}, {147, 148, 147, 143, "전 송", {70, 46}},
        {473, 475, 473, 474, "확인", {72, 41}},       {476, 478, 476, 477, "새로 고침", {72, 41}},
    };
    // The index of a state is also its grid row. PutHoverButtonsInTheirStates relies on that: it
    // sends a move to row 1 and a press to row 2, so a new order here needs a change there.
    const char* states[] = {"normal", "hover", "pressed", "disabled"};
    for (int s = 0; s < 4; ++s)
        grid->addWidget(Caption(QString::fromLatin1(states[s])), s, 0);
    for (int i = 0; i < static_cast<int>(std::size(faces)); ++i) {
        const Face& f = faces[i];
        for (int s = 0; s < 4; ++s) {
            CHoverButton* button = FaceButton(f.n, f.h, f.d, f.p, QString::fromUtf8(f.tip), f.size);
            // Column 0 holds the state names, so face i goes into column i + 1. For the same
            // reason the caption below spans one column more than there are faces.
            grid->addWidget(button, s, i + 1, Qt::AlignCenter);
            // Being disabled is a plain property and can be set at once. The hover and pressed
            // looks wait until the window is shown.
            if (s == 3)
                button->setEnabled(false);
        }
    }
    grid->addWidget(Caption(QStringLiteral("tool bar 19 × 19 · IM window panel 144 × 22 · log-in panel · "
                                           "send · invite picker")),
                    4, 0, 1, static_cast<int>(std::size(faces)) + 1);
    return Section(QStringLiteral("CHoverButton"), grid);
}

// Hover and press need the widgets on screen; applied after show().
void PutHoverButtonsInTheirStates(QWidget* window)
{
    const QList<CHoverButton*> buttons = window->findChildren<CHoverButton*>();
    for (CHoverButton* button : buttons) {
        // The cast also yields null when the parent has no layout, so a hover button that sits
        // outside a grid is passed over.
        auto* grid = qobject_cast<QGridLayout*>(button->parentWidget()->layout());
        if (grid == nullptr)
            continue;
        int row = 0, column = 0, rs = 0, cs = 0;
        // The position in the grid is the one thing that tells which state a button stands for.
        // Rows 0 and 3 get no event, as they are the normal and disabled looks.
        grid->getItemPosition(grid->indexOf(button), &row, &column, &rs, &cs);
        const QPoint centre = button->rect().center();
        if (row == 1)
            SendMove(button, centre);
        if (row == 2)
            SendPress(button, centre);
    }
}

QGroupBox* ColourPicker()
{
    auto* layout = new QHBoxLayout;
    auto* column = new QVBoxLayout;
    // Blue is the high byte here too: 0xFF0000 is pure blue and 0x0080FF is orange.
    for (COLORREF color : {0x000000u, 0xFF0000u, 0x0080FFu, 0x3CB371u}) {
        auto* picker = new CColorPickerButton;
        picker->SetColor(color);
        column->addWidget(Fixed(picker, 40, 22));
    }
    auto* disabled = new CColorPickerButton;
    disabled->setEnabled(false);
    column->addWidget(Fixed(disabled, 40, 22));
    column->addStretch();
    layout->addLayout(column);
    auto* palette = new CColorPaletteDlg;
    // Plain widget flags let the palette sit in the layout as a child instead of opening as a
    // window. Its current size is then fixed so that the row cannot stretch it.
    palette->setWindowFlags(Qt::Widget);
    palette->setFixedSize(palette->size());
    palette->setStyleSheet(QStringLiteral("CColorPaletteDlg { background: #f0f0f0; }"));
    palette->setAutoFillBackground(true);
    layout->addWidget(palette, 0, Qt::AlignTop);
    layout->addStretch();
    return Section(QStringLiteral("CColorPickerButton · CColorPaletteDlg"), layout);
}

// The menus of the program share one image registry; the gallery registers its own.
struct MenuImages
{
    CImageList commands;
    CImageList status;
    std::vector<CMenuImageInfo> records;
};

// The records point to the image lists stored beside them, so the object must stay at one address.
// A static local does that and lives until the program ends, which also suits AddImageInfo, whose
// caller keeps ownership of the records.
MenuImages& GalleryMenuImages()
{
    static MenuImages images;
    // A filled record list marks the images as registered, so a second call only returns them.
    if (images.records.empty()) {
        images.commands.Create(435, 16, 16, kMenuMask);
        images.status.Create(189, 16, 16, kCyan);
        // Pairs of command id and image index in the first strip. Commands may share an image:
        // 32791 and 32832 both use index 1.
        const std::pair<int, int> commands[] = {{32791, 1}, {32776, 2}, {32782, 3}, {32779, 4}, {32777, 5},
                                                {32778, 6}, {32783, 7}, {32792, 8}, {32780, 9}, {32832, 1}};
        // The position is the image index, from 0 for 32787 to 6 for 32790. The loop below counts
        // to 7, so it has to change together with this list.
        const int statusIds[] = {32787, 32834, 32835, 32786, 32836, 32841, 32790};
        for (const auto& [id, index] : commands)
            images.records.emplace_back(id, &images.commands, index);
        for (int i = 0; i < 7; ++i)
            images.records.emplace_back(statusIds[i], &images.status, i);
        // Registration comes after the last emplace_back, because a growing vector moves its
        // elements and would leave an earlier data() pointer dangling.
        CIconMenu::AddImageInfo(images.records.data(), static_cast<int>(images.records.size()));
    }
    return images;
}

// popup() returns at once, where exec() would wait for a choice. Handling the pending events gives
// the menu a chance to appear before it is grabbed. The result is a still picture, so the menu
// need not outlive the call.
QPixmap MenuPicture(QMenu* menu)
{
    menu->popup(QPoint(0, 0));
    QApplication::processEvents();
    const QPixmap picture = menu->grab();
    menu->hide();
    return picture;
}

QGroupBox* Menus()
{
    // Called for its side effect: the images have to be registered before the menus are painted
    // for their pictures.
    GalleryMenuImages();
    auto* layout = new QHBoxLayout;
    // The menu has no parent, so the unique_ptr deletes it at the end of the function. The label
    // keeps only the pixmap.
    std::unique_ptr<QMenu> presence(CStatusButton::CreatePresenceMenu(nullptr));
    presence->actions().at(0)->setCheckable(true);
    presence->actions().at(0)->setChecked(true);
    auto* presenceLabel = new QLabel;
    presenceLabel->setPixmap(MenuPicture(presence.get()));
    layout->addWidget(presenceLabel, 0, Qt::AlignTop);

    CIconMenu actions;
    const std::pair<int, const char*> items[] = {
        {32776, "인스턴트 메시지 (&S)"},  {32777, "1:1 음성 채팅 (&T)"},
        {32780, "다자간 음성 채팅 (&C)"}, {32782, "파일 전송 (&F)"},
        {32783, "웹 화면 공유 (&W)"},     {32791, "대화 상대 추가 (&A)...\tCtrl+A"}};
    for (const auto& [id, text] : items)
        actions.AppendItem(id, QString::fromUtf8(text));
    // Index 3 is the fourth item of the list above, command 32782. It is disabled before the
    // picture is taken, since later changes would not show.
    actions.actions().at(3)->setEnabled(false);
    MakeMenuOwnerDraw(&actions);
    auto* actionsLabel = new QLabel;
    actionsLabel->setPixmap(MenuPicture(&actions));
    layout->addWidget(actionsLabel, 0, Qt::AlignTop);
    layout->addStretch();
    return Section(QStringLiteral("CIconMenu (checked · disabled embossed)"), layout);
}

// A background that carries the slider channels, as the voice chat window does.
class SkinPanel : public QWidget
{
public:
    // With the widget exactly as large as the skin, a point in the pixmap and a point in the panel
    // have the same coordinates. The sliders depend on this when they are placed over their
    // channels.
    SkinPanel(const QPixmap& skin) : m_skin(skin) { setFixedSize(skin.size()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, m_skin);
    }

private:
    QPixmap m_skin;
};

// `at` is the place in the parent and `source` the part of the skin used as the slider's
// background. The callers pass equal rectangles for both, so the slider's background continues the
// panel around it.
template <class Slider>
Slider* SkinnedSlider(QWidget* parent, const QRect& at, const QPixmap& skin, const QRect& source, int value)
{
    auto* slider = new Slider(Qt::Horizontal, parent);
    // QRect::right() is left + width - 1, so 1 is added to get the edge past the last pixel. The
    // microphone rectangle (35, 18, 102, 14) is passed as 35, 18, 137, 32.
    slider->SetBitmaps(source.left(), source.top(), source.right() + 1, source.bottom() + 1, skin, 346, 346);
    // The range must come before the value: a Qt slider cuts a value to its current range, which
    // ends at 99 by default, so 20000 would be lost.
    slider->setRange(4500, 65530);
    slider->setValue(value);
    slider->setGeometry(at);
    return slider;
}

QGroupBox* Sliders()
{
    auto* layout = new QVBoxLayout;
    const QPixmap voice = Bitmaps::Load(165);
    auto* voicePanel = new SkinPanel(voice);
    const QRect mic(35, 18, 102, 14), speaker(35, 39, 102, 14);
    SkinnedSlider<CMicVolumeSlider>(voicePanel, mic, voice, mic, 20000);
    auto* pressed = SkinnedSlider<CSpeakerVolumeSlider>(voicePanel, speaker, voice, speaker, 52000);
    // ShowStates looks the slider up by this name to press its thumb once the window is visible.
    pressed->setObjectName(QStringLiteral("pressedSlider"));
    // The panel has no layout, so the labels are placed by hand, at the same y as their sliders
    // and left of x 35 where the sliders begin.
    auto* micLabel = new QLabel(QStringLiteral("마이크"), voicePanel);
    micLabel->move(4, 18);
    auto* speakerLabel = new QLabel(QStringLiteral("스피커"), voicePanel);
    speakerLabel->move(4, 39);
    layout->addWidget(voicePanel);

    const QPixmap mixer = Bitmaps::Load(674);
    auto* mixerPanel = new SkinPanel(mixer);
    SkinnedSlider<CMicVolumeSlider>(mixerPanel, QRect(0, 0, 138, 14), mixer, QRect(0, 0, 138, 14), 40000);
    layout->addWidget(mixerPanel);
    layout->addWidget(Caption(QStringLiteral("voice chat skin 165 · conference skin 674 · thumb 346")));
    return Section(QStringLiteral("CMicVolumeSlider · CSpeakerVolumeSlider"), layout);
}

QGroupBox* ProgressBars()
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(3);
    // The cases cover the edges of the percentage: 333 of 1000 shows 33 %, 150 of 100 shows 150 %
    // with the bar held at the frame, and an upper bound of 0 shows 0 %.
    struct Bar
    {
        int upper, pos;
        bool text;
    } const bars[] = {{100, 0, true},   {1000, 333, true}, {100, 100, true},
                      {100, 150, true}, {0, 10, true},     {100, 60, false}};
    for (const Bar& b : bars) {
        auto* progress = new CPercentProgressCtrl;
        progress->SetColors(0xFCFCFC, 0xC8545E, 0xE38C83);
        progress->SetShowText(true, 0x401A1A);
        progress->SetShowText(b.text, 0x401A1A);
        // SetRange puts the position back to 0, so it has to run before SetPos.
        progress->SetRange(0, b.upper);
        progress->SetPos(b.pos);
        layout->addWidget(Fixed(progress, 220, 16));
    }
    layout->addWidget(Caption(QStringLiteral("0 % · 333/1000 · full · 150 % · upper 0 · text off")));
    return Section(QStringLiteral("CPercentProgressCtrl"), layout);
}

QGroupBox* LevelMeter()
{
    auto* layout = new QVBoxLayout;
    auto* meter = new CLevelMeter;
    meter->setFixedSize(260, 70);
    // The meter ignores levels while it is stopped, so Start precedes the loop. The decay period
    // is 3600000 ms, one hour.
    meter->Start(30, 16, 50, 3600000); // no decay while the picture is taken
    for (int i = 0; i < 30; ++i) {
        // The wave stays between 15 and 95. Bar 0 gets 55, so it is set to 80 first and then to
        // 55, which leaves room for a peak line above the bar. Values over 100 after adding 25 are
        // held at 100 by the meter.
        const double wave = 55 + 40 * std::sin(i / 3.0) * std::cos(i / 7.0);
        meter->SetLevel(static_cast<int>(wave) + 25, i); // raise the peaks
        meter->SetLevel(static_cast<int>(wave), i);
    }
    layout->addWidget(meter);
    // This meter is never started, to show the stopped look.
    auto* stopped = new CLevelMeter;
    stopped->setFixedSize(260, 20);
    layout->addWidget(stopped);
    layout->addWidget(Caption(QStringLiteral("30 bars, 16 steps, peak lines · stopped")));
    return Section(QStringLiteral("CLevelMeter"), layout);
}

class SkinnedDialog : public QWidget
{
public:
    SkinnedDialog() : m_tiles(SkinFrameBitmaps::LoadDefault())
    {
        // The controls are children and paint over the frame, so their positions are chosen by
        // hand. In the copy 96 pixels wide, the edit field, which spans x 20 to 139, is cut off at
        // the dialog's edge.
        auto* label = new QLabel(QStringLiteral("추가할 대화 상대의 ID를 입력하세요"), this);
        label->move(20, 50);
        auto* edit = new CNumberEdit(this);
        edit->setText(QStringLiteral("10"));
        edit->setGeometry(20, 74, 120, 22);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The background is filled first, as it would otherwise cover the frame.
        p.fillRect(rect(), QColor(252, 252, 252));
        DrawSkinFrame(p, size(), m_tiles);
    }

private:
    SkinFrameBitmaps m_tiles;
};

QGroupBox* SkinFrame()
{
    auto* layout = new QHBoxLayout;
    layout->addWidget(Fixed(new SkinnedDialog, 224, 124));
    layout->addWidget(Fixed(new SkinnedDialog, 96, 84), 0, Qt::AlignTop);
    return Section(QStringLiteral("DrawSkinFrame (normal · narrower than the top tiles)"), layout);
}

QGroupBox* Edits()
{
    auto* layout = new QVBoxLayout;
    auto* rich = new CBorderRichEditCtrl;
    rich->setPlainText(QStringLiteral("안녕하세요, 개발팀 여러분.\n오늘 회의는 세 시에 시작합니다."));
    layout->addWidget(Fixed(rich, 260, 50));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("자동 부재 (분)")));
    auto* number = new CNumberEdit;
    number->setText(QStringLiteral("10"));
    row->addWidget(Fixed(number, 50, 22));
    row->addStretch();
    layout->addLayout(row);
    return Section(QStringLiteral("CBorderRichEditCtrl · CNumberEdit"), layout);
}

QGroupBox* Pager()
{
    auto* layout = new QVBoxLayout;
    auto* holder = new QWidget;
    // The holder has no layout: the tab bar and both pages are placed by hand, and the pages share
    // one rectangle, so just one of them should be visible at a time.
    holder->setFixedSize(260, 66);
    auto* tabs = new CPageTabCtrl(holder);
    QLabel* pages[2];
    const char* texts[] = {"대화 상대 목록 페이지", "그룹 페이지"};
    for (int i = 0; i < 2; ++i) {
        pages[i] = new QLabel(QString::fromUtf8(texts[i]), holder);
        pages[i]->setGeometry(4, 30, 250, 30);
        pages[i]->setStyleSheet(QStringLiteral("background: white; border: 1px solid #b8bde8; padding: 4px"));
        // Hidden explicitly, because a child that is not hidden appears together with its parent.
        pages[i]->hide();
    }
    tabs->InsertPage(QStringLiteral("대화 상대"), pages[0]);
    tabs->InsertPage(QStringLiteral("그룹"), pages[1]);
    tabs->InsertPage(QStringLiteral("빈 탭"), nullptr);
    // Inserting a page does not show it, so the first one is shown here. setCurrentIndex then
    // switches as a user would, hiding page 0 and showing page 1, whereas SetCurSel would leave
    // the pages alone.
    pages[0]->show();
    tabs->setCurrentIndex(1);
    layout->addWidget(holder);
    return Section(QStringLiteral("CPageTabCtrl"), layout);
}

// The view takes ownership of neither the model nor the delegate. Both come from the caller and
// must outlive the window.
QGroupBox* ComboCell(QStandardItemModel* model, CInPlaceComboDelegate* delegate)
{
    auto* layout = new QVBoxLayout;
    model->setHorizontalHeaderLabels({QStringLiteral("이름"), QStringLiteral("그룹")});
    const char* rows[][2] = {{"김하늘", "친구"}, {"이바다", "동료"}, {"박산", "가족"}};
    for (const auto& r : rows)
        model->appendRow(
            {new QStandardItem(QString::fromUtf8(r[0])), new QStandardItem(QString::fromUtf8(r[1]))});
    delegate->SetChoices(1, {QStringLiteral("친구"), QStringLiteral("가족"), QStringLiteral("동료")});
    auto* view = new QTableView;
    view->setObjectName(QStringLiteral("comboTable"));
    // The model is set before the column widths, because the header has no sections to resize
    // until the model provides columns.
    view->setModel(model);
    view->setItemDelegate(delegate);
    view->verticalHeader()->hide();
    view->setColumnWidth(0, 110);
    view->setColumnWidth(1, 110);
    layout->addWidget(Fixed(view, 240, 96));
    return Section(QStringLiteral("CInPlaceCombo (cell editor open)"), layout);
}

QGroupBox* FolderTree()
{
    auto* layout = new QVBoxLayout;
    auto* tree = new CShellFolderTree;
    tree->Init(QStringLiteral("/usr/share"));
    layout->addWidget(Fixed(tree, 240, 92));
    return Section(QStringLiteral("CShellFolderTree"), layout);
}

// Draws the cells of a strip side by side with a gap of 4 unscaled pixels after each. Cells of 16
// x 16 at zoom 1.5 are drawn 24 pixels wide and start 30 apart, so seven of them would need a
// pixmap of 210 x 24.
QLabel* StripRow(int id, int w, int h, COLORREF mask, qreal zoom)
{
    const QList<QPixmap> cells = Bitmaps::LoadStrip(id, w, h, mask);
    QPixmap row(qRound((w + 4) * zoom * cells.size()), qRound(h * zoom));
    // A new pixmap has undefined contents, so the gaps and masked areas need this fill.
    row.fill(Qt::transparent);
    QPainter p(&row);
    for (int i = 0; i < cells.size(); ++i)
        p.drawPixmap(QRectF(i * (w + 4) * zoom, 0, w * zoom, h * zoom), cells[i], cells[i].rect());
    // Painting has to end before the pixmap is handed to the label.
    p.end();
    auto* label = new QLabel;
    label->setPixmap(row);
    return label;
}

QGroupBox* Artwork()
{
    auto* layout = new QVBoxLayout;
    auto* icons = new QHBoxLayout;
    QPixmap program = Bitmaps::Load(128);
    auto* programLabel = new QLabel;
    programLabel->setPixmap(program.scaled(48, 48, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icons->addWidget(programLabel);
    for (int id : {200, 199, 196, 628, 423, 424, 627, 629}) {
        auto* label = new QLabel;
        label->setPixmap(Bitmaps::Load(id));
        // The tooltip shows the bitmap id, so an icon can be traced back to its resource.
        label->setToolTip(QString::number(id));
        icons->addWidget(label);
    }
    icons->addStretch();
    layout->addLayout(icons);
    layout->addWidget(StripRow(189, 16, 16, kCyan, 1.5));
    layout->addWidget(StripRow(435, 16, 16, kMenuMask, 1.5));
    layout->addWidget(StripRow(486, 48, 45, kCyan, 1));
    layout->addWidget(Caption(QStringLiteral("program icon 128 · tray 200 199 196 628 423 424 627 629\n"
                                             "strips 189 and 435 (×1.5) · presence 486")));
    return Section(QStringLiteral("Artwork"), layout);
}

QGroupBox* GroupBoxes()
{
    auto* layout = new QVBoxLayout;
    for (bool expanded : {true, false}) {
        auto* box =
            new CQGroupBox(expanded ? QStringLiteral("연결 설정") : QStringLiteral("고급 설정 (접힘)"));
        auto* inner = new QGridLayout(box);
        // The box paints its band inside its own area, so the top margin of 18 + 6 = 24 keeps the
        // contents below it.
        inner->setContentsMargins(8, CQGroupBox::kBandHeight + 6, 8, 8);
        inner->addWidget(new QLabel(QStringLiteral("서버")), 0, 0);
        auto* host = new QLineEdit(QStringLiteral("127.0.0.1"));
        inner->addWidget(host, 0, 1);
        inner->addWidget(new QLabel(QStringLiteral("포트")), 1, 0);
        inner->addWidget(new QLineEdit(QStringLiteral("19000")), 1, 1);
        box->setFixedWidth(230);
        layout->addWidget(box);
        // Collapsing comes after the contents are added, since SetExpanded hides only the children
        // present at that moment. The box has no parent yet, so no siblings are moved.
        if (!expanded)
            box->SetExpanded(false);
    }
    layout->addStretch();
    return Section(QStringLiteral("CQGroupBox (open · collapsed)"), layout);
}

// Two sections stacked in one cell of the gallery's grid.
QWidget* Stacked(QWidget* top, QWidget* bottom)
{
    // The holder's zero margins keep the stacked sections in line with the single ones beside
    // them.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(top);
    column->addWidget(bottom);
    return holder;
}

// One row of sections, each as wide as it needs; rows are independent, so the widest row sets the width.
QHBoxLayout* Row(std::initializer_list<QWidget*> sections)
{
    // The equal stretch of 1 shares out spare width among the sections. The layout is parentless
    // until addLayout takes it.
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    for (QWidget* section : sections)
        row->addWidget(section, 1);
    return row;
}

// Laid out to fit a 1280 x 1024 screen.
QWidget* BuildGallery(QStandardItemModel* model, CInPlaceComboDelegate* delegate)
{
    // The window has no parent, so the caller owns it. Building it needs a running QApplication,
    // as Menus() already opens and grabs menus on the way.
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Talvora controls"));
    window->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    auto* rows = new QVBoxLayout(window);
    rows->setContentsMargins(6, 6, 6, 6);
    rows->setSpacing(6);
    rows->addLayout(Row({StatusButtons(), Menus(), Artwork()}));
    rows->addLayout(Row({HoverButtons()}));
    rows->addLayout(Row({Sliders(), ProgressBars(), LevelMeter(), ColourPicker()}));
    rows->addLayout(Row({SkinFrame(), Stacked(Edits(), Pager()), GroupBoxes(),
                         Stacked(ComboCell(model, delegate), FolderTree())}));
    return window;
}

// Keeps handling events for at least `ms` milliseconds. A plain sleep would block the painting and
// timers that the wait is meant for.
void Settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Call this with the window on screen. The press lands on the slider's thumb, and the cell in row
// 1, column 1 opens its editor; `model` must be the one the table shows, or the index would not be
// valid for it.
void ShowStates(QWidget* window, QStandardItemModel* model)
{
    PutHoverButtonsInTheirStates(window);
    if (auto* slider = window->findChild<CSpeakerVolumeSlider*>(QStringLiteral("pressedSlider")))
        SendPress(slider, slider->ThumbRect().center());
    if (auto* table = window->findChild<QTableView*>(QStringLiteral("comboTable")))
        table->edit(model->index(1, 1));
}

// The first installed family wins, and with neither present the default font stays. It runs before
// the window is built because Caption derives its size from the font in force at that time.
void UseKoreanFont()
{
    for (const QString& family : {QStringLiteral("NanumGothic"), QStringLiteral("NanumBarunGothic")}) {
        if (QFontDatabase::hasFamily(family)) {
            QApplication::setFont(QFont(family, 9));
            return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    UseKoreanFont();
    QString screenshot;
    const QStringList args = app.arguments();
    // The option needs a value after it. When it is the last argument, `screenshot` stays empty
    // and the gallery runs interactively.
    const qsizetype at = args.indexOf(QStringLiteral("--screenshot"));
    if (at >= 0 && at + 1 < args.size())
        screenshot = args.at(at + 1);

    // Locals are destroyed in reverse order, so declaring the model and delegate before the window
    // keeps them alive until the view that uses them is gone.
    QStandardItemModel model;
    CInPlaceComboDelegate delegate;
    std::unique_ptr<QWidget> window(BuildGallery(&model, &delegate));
    window->show();
    // Gives the window time to be shown and laid out, because the events sent next use widget
    // positions.
    Settle(100);
    ShowStates(window.get(), &model);
    if (screenshot.isEmpty())
        return app.exec();
    Settle(600); // the folder model reads its folders in the background
    const QImage picture = window->grab().toImage();
    // Saving does not create folders, so the target folder is made first. A failed save ends the
    // program with exit code 1.
    QDir().mkpath(QFileInfo(screenshot).absolutePath());
    return picture.save(screenshot) ? 0 : 1;
}
