#pragma once

#include "ui/ColorRef.h"

#include <QColor>
#include <QLine>
#include <QList>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <vector>

// A row of vertical level bars made of green steps, each with a peak line
// that falls more slowly than the bar. The owner pushes levels in.
class CLevelMeter : public QWidget
{
    Q_OBJECT
public:
    static constexpr float kMaximum = 100.0f;

    struct BarGeometry
    {
        QList<QRect> steps; // bottom step first; the last one may be partial
        QLine peak;
    };

    explicit CLevelMeter(QWidget* parent = nullptr);
    ~CLevelMeter() override;

    // Ignored while running. Returns false when the step count had to fall back to 8.
    bool Start(int bars, int steps, int period, int decayPeriod);
    void Stop();
    // Ignored when stopped or when the index is not a bar; the level is |value| up to 100.
    void SetLevel(int value, int index);

    bool IsRunning() const { return m_bRunning; }
    int Bars() const { return m_nBars; }
    int Steps() const { return m_nSteps; }
    int DecayPeriod() const { return m_nDecayPeriod; }
    float Level(int index) const;
    float Peak(int index) const;

    static float LevelOf(int value);
    static float DecayLevel(float level) { return level > 10.0f ? level - 10.0f : 0.0f; }
    static float DecayPeak(float peak) { return peak > 5.0f ? peak - 5.0f : 0.0f; }
    static QColor StepColor(int step, int steps);
    static BarGeometry Bar(const QRect& client, int bars, int steps, int index, float level, float peak);

public slots:
    // One decay tick: levels fall by 10, peaks by 5.
    void OnDecayTimer();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowStepError();

    QTimer m_decayTimer;
    bool m_bRunning = false;
    int m_nSteps = 8;
    int m_nBars = 10;
    int m_nPeriod = 500;
    int m_nDecayPeriod = 50;
    std::vector<float> m_levels;
    std::vector<float> m_peaks;
    QList<QColor> m_stepColors;
};
