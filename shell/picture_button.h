// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game windows' command buttons: a 75 x 23 face picture with a caption on top. The face follows the mouse:
// at rest the normal face, under the pointer the up face, pressed the down face; moving over the surface the
// buttons sit on brings back the normal face.

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace shell {

enum class Face { Normal, Up, Down };

// The shared face holder: loads the three faces on first use; the launcher unloads it with a game's windows.
class PictureForm {
public:
    static const QPixmap& face(Face f);
    static bool loaded();
    static void unload();
    // How many times the faces were loaded (each load after an unload counts).
    static int loads();
};

// The face a move over the caption asks for: the down face while exactly the left button is held with the
// pointer inside the face (edges included), else the up face. (x, y) is relative to the caption label.
Face faceForMove(Qt::MouseButtons held, int x, int y, int innerWidth, int innerHeight);

class PictureButton : public QWidget {
    Q_OBJECT
public:
    // `labelTop` is the caption label's offset below the face's top (0, 2, 4 or 5 pixels in the windows);
    // `labelLeft` and `labelWidth` place it across the face (73 pixels from the left edge in most windows).
    PictureButton(const QString& caption, QWidget* parent = nullptr, int labelTop = 0, int labelLeft = 0,
                  int labelWidth = 73);

    Face face() const { return face_; }
    // How many times a face was assigned: moves assign only when the face changes.
    int faceAssignments() const { return assignments_; }
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Makes moves over `surface` bring back the normal face.
    void setResetSurface(QWidget* surface);
    // The surface handler: shows the normal face unless it is shown already.
    void resetFace();

signals:
    void pressed(Qt::MouseButton button);
    void clicked();

protected:
    // The face, then the caption: on one line, or wrapped at its blanks and smaller when it does not fit; grey
    // over a white shadow while the button is disabled, as a disabled label's caption.
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void assign(Face f);
    QString caption_;
    int labelTop_;
    int labelLeft_;
    int labelWidth_;
    Face face_ = Face::Normal;
    int assignments_ = 0;
    bool pressedInside_ = false;
};

} // namespace shell
