#pragma once
// The about box.

#include <QDialog>

namespace shell {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner);
};

} // namespace shell
