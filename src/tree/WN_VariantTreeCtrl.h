// The tree control of the Variant Tree pane: the mouse handling that opens a leaf and asks
// for another directory.
#pragma once

#include <QTreeWidget>

#include <memory>

class QStyle;
class WN_VariantTree;

class WN_VariantTreeCtrl : public QTreeWidget {
    Q_OBJECT
public:
    // The data role of a leaf that holds its file's real name; the root and nodes have none.
    static constexpr int kFileNameRole = Qt::UserRole;

    explicit WN_VariantTreeCtrl(WN_VariantTree* pOwner);
    ~WN_VariantTreeCtrl() override;

protected:
    // A leaf opens; a node expands or collapses; with nothing selected nothing happens.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // The right button anywhere asks for another directory at once.
    void mousePressEvent(QMouseEvent* event) override;

private:
    WN_VariantTree* m_pOwner;
    std::unique_ptr<QStyle> m_branchStyle;
};
