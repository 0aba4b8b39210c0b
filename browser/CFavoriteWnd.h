#pragma once

#include <QWidget>

#include <functional>

class CFavoriteView;
class QToolBar;

// The favourites pane: a caption band with a close box, a tool bar (Add, Organize) and the tree.
class CFavoriteWnd : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCaptionHeight = 19;

    explicit CFavoriteWnd(QWidget* parent = nullptr);

    CFavoriteView* View() const { return m_pView; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    // Where a new favourite's address comes from: the address box's text.
    void SetAddressSource(std::function<QString()> source) { m_addressSource = std::move(source); }

    void OnAddFavorite();
    void OnOrganizeFavorites();

signals:
    // The close box of the caption was released.
    void CloseFavorites();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect CloseArea() const;
    void AddFavorite(const QString& name, const QString& address);

    QToolBar* m_pToolBar;
    CFavoriteView* m_pView;
    std::function<QString()> m_addressSource;
};
