#include "frm_main.h"

#include <QMdiArea>

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setObjectName("frmMain");
    setWindowTitle("Quorrel");
    setCentralWidget(mdi_);
}
