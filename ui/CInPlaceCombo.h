#pragma once

#include <QComboBox>
#include <QStringList>

// A drop-down list laid over one cell of a list view. Enter ends the edit
// with the selected choice, Escape ends it cancelled; closing the list or
// losing the focus ends it too. The delegate that made it reports the end.
class CInPlaceCombo : public QComboBox
{
    Q_OBJECT
public:
    CInPlaceCombo(int item, int subItem, const QStringList& choices, QWidget* parent = nullptr);

    int Item() const { return m_nItem; }
    int SubItem() const { return m_nSubItem; }
    bool IsCancelled() const { return m_bCancelled; }
    void SetCancelled() { m_bCancelled = true; }

    void hidePopup() override;

signals:
    // The user is done with the cell (Enter, Escape or the list closed up).
    void EditDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_nItem;
    int m_nSubItem;
    QStringList m_choices;
    bool m_bCancelled = false;
};
