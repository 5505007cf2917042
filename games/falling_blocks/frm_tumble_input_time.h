// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `frmTumbleInputTime`: asks how many seconds a two-player match lasts. It closes only on a valid entry.

#include <QDialog>

#include <cstdint>
#include <optional>

class QLineEdit;

namespace falling_blocks {

class frmTumbleInputTime : public QDialog {
    Q_OBJECT
public:
    explicit frmTumbleInputTime(QWidget* owner);
    // The accepted limit and the time label's caption, once OK took a valid entry.
    std::optional<std::int32_t> limit() const { return limit_; }
    QString caption() const { return caption_; }
    // OK, as the button and Enter do.
    void cmdCertain_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit* txtLeftTime_;
    std::optional<std::int32_t> limit_;
    QString caption_;
};

} // namespace falling_blocks
