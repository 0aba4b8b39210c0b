/*
 * Keeps a level and a peak for each bar, lets both fall on a timer and paints them as stacked
 * steps with a peak line. Start sizes the arrays, prepares the step colours and starts the timer;
 * SetLevel writes one bar, OnDecayTimer lowers the whole row, and both ask for a repaint. Painting
 * takes its shapes from Bar, which works from its arguments alone. The arrays hold data only
 * between Start and Stop.
 */
#include "ui/CLevelMeter.h"

#include <QMessageBox>
#include <QPainter>
#include <cstdlib>

CLevelMeter::CLevelMeter(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background with this attribute, so paintEvent has to cover the whole
    // widget; its black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_decayTimer, &QTimer::timeout, this, &CLevelMeter::OnDecayTimer);
}

CLevelMeter::~CLevelMeter()
{
    Stop();
}

bool CLevelMeter::Start(int bars, int steps, int period, int decayPeriod)
{
    if (m_bRunning)
        return true;
    m_nPeriod = qMax(period, 50);
    m_nDecayPeriod = qMax(decayPeriod, 50);
    m_nBars = bars > 0 ? bars : 10;
    const bool stepsValid = steps >= 1 && steps <= 32;
    m_nSteps = stepsValid ? steps : 8;
    m_stepColors.clear();
    for (int i = 0; i < m_nSteps; ++i)
        m_stepColors.append(StepColor(i, m_nSteps));
    m_levels.assign(static_cast<size_t>(m_nBars), 0.0f);
    m_peaks.assign(static_cast<size_t>(m_nBars), 0.0f);
    m_bRunning = true;
    m_decayTimer.start(m_nDecayPeriod);
    if (!stepsValid)
        ShowStepError();
    update();
    return stepsValid;
}

void CLevelMeter::ShowStepError()
{
    auto* box = new QMessageBox(
        QMessageBox::Critical, QStringLiteral("입력 오류!!"),
        QStringLiteral("Step수는 최대 32까지만 사용할수 있습니다.\n따라서 8개로 동작을 시작합니다."),
        QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns without waiting for the user, so Start finishes and the meter runs behind the
    // message. The box deletes itself when closed.
    box->open();
}

void CLevelMeter::Stop()
{
    if (!m_bRunning)
        return;
    m_bRunning = false;
    m_decayTimer.stop();
    // m_nBars keeps its value after a stop, which is why Level and Peak test the index against the
    // array size: they return 0 once the arrays are empty.
    m_levels.clear();
    m_peaks.clear();
    m_stepColors.clear();
    update();
}

// The value is widened before its magnitude is taken because the magnitude of the lowest int does
// not fit in an int. -30 gives 30 and 250 gives 100.
float CLevelMeter::LevelOf(int value)
{
    // Loud input stays at the top instead of wrapping round to a low bar.
    const long long magnitude = std::llabs(static_cast<long long>(value));
    return static_cast<float>(qMin<long long>(magnitude, static_cast<long long>(kMaximum)));
}

void CLevelMeter::SetLevel(int value, int index)
{
    if (!m_bRunning || index < 0 || index >= m_nBars)
        return;
    const auto i = static_cast<size_t>(index);
    m_levels[i] = LevelOf(value);
    // A peak rises at once with its level but is lowered only by the decay tick, so it is never
    // below the level.
    if (m_levels[i] > m_peaks[i])
        m_peaks[i] = m_levels[i];
    update();
}

float CLevelMeter::Level(int index) const
{
    return (index >= 0 && static_cast<size_t>(index) < m_levels.size()) ? m_levels[static_cast<size_t>(index)]
                                                                        : 0.0f;
}

float CLevelMeter::Peak(int index) const
{
    return (index >= 0 && static_cast<size_t>(index) < m_peaks.size()) ? m_peaks[static_cast<size_t>(index)]
                                                                       : 0.0f;
}

void CLevelMeter::OnDecayTimer()
{
    for (float& level : m_levels)
        level = DecayLevel(level);
    for (float& peak : m_peaks)
        peak = DecayPeak(peak);
    update();
}

QColor CLevelMeter::StepColor(int step, int steps)
{
    // The offset of 4 keeps the lowest step visible against black. With 8 steps e is 255 / 12 =
    // 21, so the greens run from 84 at step 0 to 231 at step 7.
    const int e = 255 / (steps + 4);
    return QColor(0, (e * (step + 4)) % 256, 0);
}

CLevelMeter::BarGeometry CLevelMeter::Bar(const QRect& client, int bars, int steps, int index, float level,
                                          float peak)
{
    BarGeometry bar;
    if (bars <= 0 || steps <= 0)
        return bar;
    // s is the width of one bar, unit the pixels for one level unit and t the height of one step.
    const float s = static_cast<float>(client.width()) / static_cast<float>(bars);
    const float unit = static_cast<float>(client.height()) / kMaximum;
    const float t = static_cast<float>(client.height()) / static_cast<float>(steps);
    const int bottom = client.top() + client.height();
    const int x0 = static_cast<int>(static_cast<float>(client.left()) + s * static_cast<float>(index) + 2.0f);
    const int x1 = static_cast<int>(static_cast<float>(client.left()) + s * static_cast<float>(index + 1));
    auto span = [&](int yTop, int yBottom) {
        // QRect built from two points includes both corners, so 1 is taken off to make x1 and
        // yBottom exclusive.
        bar.steps.append(QRect(QPoint(x0, yTop), QPoint(x1 - 1, yBottom - 1)));
    };
    for (int k = 0; k < steps; ++k) {
        const int lower = static_cast<int>(static_cast<float>(bottom) - static_cast<float>(k) * t - 2.0f);
        // The step that reaches the level is cut off at the level and ends the bar. With height
        // 200, top 0 and 8 steps, t is 25 and unit 2; level 30 needs 60 pixels, so two full steps
        // are followed by a partial one from y 138 to 148. Level 0 yields one step of zero height,
        // which paintEvent skips as empty.
        if (static_cast<float>(k + 1) * t >= unit * level) {
            span(static_cast<int>(static_cast<float>(bottom) - unit * level - 2.0f), lower);
            break;
        }
        span(static_cast<int>(static_cast<float>(bottom) - static_cast<float>(k + 1) * t - 2.0f), lower);
    }
    const int peakY = static_cast<int>(static_cast<float>(bottom) - unit * peak - 2.0f);
    bar.peak = QLine(x0, peakY, x1 - 1, peakY);
    return bar;
}

void CLevelMeter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect client = rect();
    p.fillRect(client, Qt::black);
    p.setPen(Qt::white);
    p.drawRect(client.adjusted(0, 0, -1, -1));
    p.setPen(Qt::black);
    p.drawRect(client.adjusted(1, 1, -2, -2));
    if (!m_bRunning)
        return;
    for (int i = 0; i < m_nBars; ++i) {
        const BarGeometry bar = Bar(client, m_nBars, m_nSteps, i, Level(i), Peak(i));
        for (int k = 0; k < bar.steps.size(); ++k) {
            if (!bar.steps[k].isEmpty())
                p.fillRect(bar.steps[k], m_stepColors.value(k));
        }
        p.setPen(QPen(QColor(0, 255, 0), 2));
        p.drawLine(bar.peak);
    }
}
