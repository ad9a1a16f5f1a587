// SPDX-License-Identifier: MIT
// The application object and the form class that windows derive from.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScrollArea>
#include <QTranslator>

#include <exception>
#include <memory>
#include <string>

class TButton;
class TSessionEnd;

// The sender of an event, as handed to an event handler.
using TObject = QObject;

// A window built from a form description (a Qt Designer file). Its controls
// are created and placed by the description on its central widget, the
// client area, which the form then puts in its scrolling area; the form gives
// them what the description can only name:
// - "Left" and "Top" place the window's outer top-left corner on the screen,
//   and its designed size is the outer size, frame included; a window that
//   does not fit its screen so is moved and made smaller to fit;
// - "Color" names the background colour ("clActiveCaption");
// - the font is designed in points at "PixelsPerInch" with a text height of
//   "TextHeight"; where the screen or the font differ, the controls scale
//   (the font and "PixelsPerInch" may come in either order);
// - a button's "OnClick" names the form's method that handles its click.
// The contents scroll when the window is smaller than its controls; the
// control that takes the focus shows a ring (TFocusRing) and scrolls whole
// into view, with its label. At a new scale the window takes the size a
// fresh start at that scale would give it.
class TForm : public QMainWindow
{
    Q_OBJECT

public:
    TForm();

    // The scrolling area that holds the client area.
    QScrollArea *ScrollBox() const { return FScrollBox; }

protected:
    bool event(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    friend class TApplication;

    // Called once the description has been applied.
    void Loaded();
    QList<QWidget *> Controls() const;
    void ApplyFont();
    void ScaleControls(int TextHeight, int DesignedTextHeight);
    void ApplyColor();
    void BindControls();
    void Dispatch(const QMetaMethod &Handler, TObject *Sender);
    void UpdateScrollRange();
    void ApplyOuterSize();
    void KeepToScreen(const QMargins &Frame);
    // Outer, moved the least and made no larger than the free area of its screen.
    QRect Fitted(QRect Outer) const;
    void ShowWhole(const QWidget *Control);
    void WatchScale(QScreen *Screen);
    void ScaleChanged();

    QScrollArea *FScrollBox = nullptr;
    QSize FOuterSize;
    // The size given before the window was shown.
    QSize FPlacedSize;
    bool FOuterSizeApplied = false;
    // The size the form last gave itself: the user has not resized it since.
    QSize FGivenSize;
    QMetaObject::Connection FScaleWatch;
};

// The application: owns its forms, runs the message loop and shows the errors
// that leave an event handler.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    // Starts Qt with what must be in place before it starts: the classic
    // style as the default, so that a style the user names (-style,
    // QT_STYLE_OVERRIDE), applied as Qt starts, wins; a watch on Qt's
    // messages, so that a window system that cannot be started ends in one
    // clear line (see DisplayCheck.h); and the end on a signal (see
    // SessionEnd.h). Qt's options are taken out of Argc and Argv, whose
    // strings must outlive the application.
    static std::unique_ptr<TApplication> Create(int &Argc, char **Argv);
    ~TApplication() override;

    // Nothing to prepare: Create() has done it. The program entry calls it
    // before creating its forms, where a program would prepare its own.
    void Initialize() {}

    // Creates a form of the given class from its description. A form created
    // while there is no main form becomes the main form, which the
    // application deletes when it ends.
    template <class TFormClass> void CreateForm(TFormClass *&Reference)
    {
        Reference = new TFormClass;
        Reference->setupUi(Reference);
        Created(Reference);
    }

    // Shows the main form and runs the message loop until it is closed.
    void Run();

    // The default error display: the message, with a closing period, in a
    // modal error box captioned with the application's title.
    void ShowException(const std::exception &E);

    QString Title() const { return FTitle; }
    TForm *MainForm() const { return FMainForm; }

private:
    TApplication(int &Argc, char **Argv);
    // The form is loaded. A main form's language (its description's locale,
    // else the user's) is the language of Qt's own words in every window,
    // such as a context menu: one window speaks one language.
    void Created(TForm *Form);

    QString FTitle;
    QPointer<TForm> FMainForm;
    QTranslator *FToolkitWords;
    std::unique_ptr<TSessionEnd> FSessionEnd;
};

extern TApplication *Application;
