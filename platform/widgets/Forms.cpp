// SPDX-License-Identifier: MIT
#include "Forms.h"

#include "ApplicationText.h"
#include "Contrast.h"
#include "DesktopAppearance.h"
#include "Dialogs.h"
#include "DisplayCheck.h"
#include "FocusRing.h"
#include "QtOptions.h"
#include "SessionEnd.h"
#include "StdCtrls.h"
#include "SysUtils.h"

#include <QAccessible>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaMethod>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>

#include <algorithm>
#include <stdexcept>

TApplication *Application = nullptr;

namespace {
// The form's scrolling area. A control that Tab moves the focus to scrolls
// just into view (see TForm::eventFilter), not with the margin QScrollArea
// would leave; the controls take the focus, never the area itself.
class TScrollBox : public QScrollArea
{
public:
    explicit TScrollBox(QWidget *Parent) : QScrollArea(Parent)
    {
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        for (QScrollBar *Bar : {horizontalScrollBar(), verticalScrollBar()}) {
            Bar->setSingleStep(8);
            // A dragged thumb takes effect when it is released.
            Bar->setTracking(false);
        }
    }

protected:
    bool focusNextPrevChild(bool Next) override { return QWidget::focusNextPrevChild(Next); }
};

// On a GTK-based desktop Qt would pick its GTK theme, which loads GTK into
// the program: measured on Qt 6.4, a bare Qt window then maps in 93.5 ms
// instead of 44.9 ms and peaks at 43.6 MB instead of 29.9 MB. Of what it
// gives, the window shows only the palette, which is followed without GTK
// (TDesktopAppearance); Qt's own theme for these desktops does the rest. Qt
// 6.4, and 6.8 still, tries the theme plugins the desktop's name calls for
// before a theme of its own, even one named so, and reads both while the
// application object is made: for that time only, the desktop's name is kept
// from it and Qt's GNOME theme named. A theme the user names
// (QT_QPA_PLATFORMTHEME, -platformtheme) still wins.
class TGtkThemeKeptOut
{
public:
    TGtkThemeKeptOut(int Argc, char **Argv)
    {
        if (qEnvironmentVariableIsSet("QT_QPA_PLATFORMTHEME") ||
            QtOptionValue(Argc, Argv, "-platformtheme"))
            return;
        const QByteArray Desktop = qgetenv("XDG_CURRENT_DESKTOP");
        const QList<QByteArray> Names = Desktop.toUpper().split(':');
        for (const char *Gtk : {"GNOME", "X-CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"})
            if (Names.contains(Gtk)) {
                FDesktop = Desktop;
                qputenv("XDG_CURRENT_DESKTOP", "X-radix");
                qputenv("QT_QPA_PLATFORMTHEME", "gnome");
                return;
            }
    }
    ~TGtkThemeKeptOut()
    {
        if (FDesktop.isNull())
            return;
        qputenv("XDG_CURRENT_DESKTOP", FDesktop);
        qunsetenv("QT_QPA_PLATFORMTHEME");
    }

private:
    QByteArray FDesktop;
};
} // namespace

std::unique_ptr<TApplication> TApplication::Create(int &Argc, char **Argv)
{
    WatchDisplayOpening(Argc, Argv);
    auto SessionEnd = std::make_unique<TSessionEnd>();
    QStyle *Classic = QStyleFactory::create(QStringLiteral("Windows"));
    QApplication::setStyle(Classic);
    std::unique_ptr<TApplication> App;
    {
        const TGtkThemeKeptOut KeptOut(Argc, Argv);
        App.reset(new TApplication(Argc, Argv));
    }
    DisplayOpened();
    App->FSessionEnd = std::move(SessionEnd);
    // Qt deletes a style it replaces only if it made it itself.
    if (App->style() != Classic)
        delete Classic;
    return App;
}

TApplication::TApplication(int &Argc, char **Argv)
    : QApplication(Argc, Argv), FTitle(TitleFromExeName(QFile::decodeName(Argv[0])))
{
    Application = this;
    QAccessible::installFactory(ErrorBoxAccessible);
    QAccessible::installFactory(EditAccessible);
    FToolkitWords = new QTranslator(this);
}

void TApplication::Created(TForm *Form)
{
    Form->Loaded();
    if (FMainForm)
        return;
    FMainForm = Form;
    removeTranslator(FToolkitWords);
    if (FToolkitWords->load(Form->locale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(FToolkitWords);
}

TApplication::~TApplication()
{
    delete FMainForm.data();
    Application = nullptr;
}

void TApplication::Run()
{
    if (FMainForm)
        FMainForm->show();
    FSessionEnd->EndLoopOnSignal();
    (new TDesktopAppearance(this))->Follow();
    exec();
}

void TApplication::ShowException(const std::exception &E)
{
    const QPointer<QWidget> Active = activeWindow();
    const auto *Own = dynamic_cast<const Exception *>(&E);
    ShowErrorBox(MainForm(), FTitle,
                 Own ? ErrorBoxText(Own->Message(), Own->Quoted(), ErrorBoxBlanks())
                     : ErrorText(E.what()));
    // Back to the window that was active, and so to the control that had the focus.
    if (Active)
        Active->activateWindow();
}

TForm::TForm()
{
    // The quit key of Linux desktops closes the window as Alt+F4 does.
    new QShortcut(QKeySequence::Quit, this, this, &QWidget::close);
}

QList<QWidget *> TForm::Controls() const
{
    return FScrollBox->widget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

void TForm::Loaded()
{
    // The controls stand on the description's central widget, the client
    // area, rather than on a scrolling area's page, which Qt's form compiler
    // makes without a parent: made there, each control would lay out its text
    // in the application's font before taking the form's, and look both fonts
    // up, which is slow. The scrolling area holds it from now on.
    QWidget *ClientArea = takeCentralWidget();
    if (!ClientArea)
        qFatal("%s has no client area", metaObject()->className());
    FScrollBox = new TScrollBox(this);
    FScrollBox->setWidget(ClientArea);
    setCentralWidget(FScrollBox);
    // The controls stand where the description puts them, whatever the size
    // of the area: as a result line grows and the area with it, only what
    // comes into view is painted, not every control again.
    ClientArea->setAttribute(Qt::WA_StaticContents);
    // The description gives the outer size; the frame is known once shown.
    FOuterSize = size();
    move(property("Left").toInt(), property("Top").toInt());
    // The frame is not known yet: the window at least comes up no larger
    // than the screen.
    KeepToScreen(QMargins());
    FPlacedSize = size();
    const int DesignedTextHeight = property("TextHeight").toInt();
    if (const int TextHeight = QFontMetrics(font()).height(); TextHeight != DesignedTextHeight)
        ScaleControls(TextHeight, DesignedTextHeight);
    ApplyColor();
    BindControls();
    for (QWidget *Control : Controls())
        Control->installEventFilter(this);
    new TFocusRing(this);
    UpdateScrollRange();
}

// The designed font, "MS Sans Serif" in points at the designed resolution, is
// not on this system. DejaVu Sans at the same pixel size has the same text
// height (13 px at 11 px) and space width. It is put in as soon as the
// description has set both the font and "PixelsPerInch", in whichever order,
// before any control is made: asking for the missing family first would have
// fontconfig work out fallbacks for it, which costs a good part of the
// start-up. A screen of another resolution scales the pixel size.
void TForm::ApplyFont()
{
    const int DesignedPpi = property("PixelsPerInch").toInt();
    if (DesignedPpi <= 0 || !font().families().contains(QLatin1String("MS Sans Serif")))
        return;
    QFont Font = font();
    int Pixels = qRound(Font.pointSizeF() * DesignedPpi / 72.0);
    const qreal ScreenPpi = screen()->logicalDotsPerInchY();
    if (qRound(ScreenPpi) != DesignedPpi)
        Pixels = qRound(Pixels * ScreenPpi / DesignedPpi);
    Font.setFamilies({QStringLiteral("DejaVu Sans")});
    Font.setPixelSize(Pixels);
    setFont(Font);
}

void TForm::ScaleControls(int TextHeight, int DesignedTextHeight)
{
    const auto Scale = [=](int Edge) {
        return qRound(double(Edge) * TextHeight / DesignedTextHeight);
    };
    for (QWidget *Control : Controls()) {
        const QRect Bounds = Control->geometry();
        const int Left = Scale(Bounds.x());
        const int Top = Scale(Bounds.y());
        Control->setGeometry(Left, Top, Scale(Bounds.x() + Bounds.width()) - Left,
                             Scale(Bounds.y() + Bounds.height()) - Top);
        // A text line keeps the size of its text.
        if (auto *Label = qobject_cast<TLabel *>(Control))
            Label->AdjustBounds();
    }
}

void TForm::ApplyColor()
{
    if (property("Color").toString() != QLatin1String("clActiveCaption"))
        return;
    // The desktop names no caption colour. Its accent colour, taken halfway
    // towards the window colour, follows the desktop's palette and keeps text
    // in the window-text colour readable, in light and dark palettes alike.
    // Where the text would read less well on it than 7:1 (a high-contrast
    // palette), the window keeps the desktop's own colour.
    const QPalette Desktop = QApplication::palette();
    const QColor Accent = Desktop.color(QPalette::Active, QPalette::Highlight);
    const QColor Window = Desktop.color(QPalette::Active, QPalette::Window);
    const QColor Tint((Accent.red() + Window.red()) / 2, (Accent.green() + Window.green()) / 2,
                      (Accent.blue() + Window.blue()) / 2);
    QPalette Palette;
    if (ContrastRatio(Tint, Desktop.color(QPalette::Active, QPalette::WindowText)) >= 7.0)
        Palette.setColor(QPalette::Window, Tint);
    setPalette(Palette);
}

void TForm::BindControls()
{
    for (TButton *Button : findChildren<TButton *>()) {
        const QByteArray Name = Button->property("OnClick").toByteArray();
        if (Name.isEmpty())
            continue;
        const int Index = metaObject()->indexOfMethod(Name + "(TObject*)");
        if (Index < 0)
            qFatal("%s has no method %s(TObject*) for %s", metaObject()->className(),
                   Name.constData(), qPrintable(Button->objectName()));
        const QMetaMethod Handler = metaObject()->method(Index);
        connect(Button, &QAbstractButton::clicked, this,
                [this, Handler, Button] { Dispatch(Handler, Button); });
    }
}

// The handler is called directly, so an exception that leaves it is caught
// here, before it reaches the code of Qt's that delivered the click.
void TForm::Dispatch(const QMetaMethod &Handler, TObject *Sender)
{
    try {
        Handler.invoke(this, Qt::DirectConnection, Q_ARG(TObject *, Sender));
    } catch (const std::exception &E) {
        Application->ShowException(E);
    } catch (...) {
        Application->ShowException(std::runtime_error("Unexpected error"));
    }
}

void TForm::UpdateScrollRange()
{
    // The scrolled area reaches the largest right and bottom edges of the
    // controls, so the scroll bars show exactly when the window is smaller.
    QWidget *ClientArea = FScrollBox->widget();
    const QRect Extent = ClientArea->childrenRect();
    ClientArea->resize(Extent.x() + Extent.width(), Extent.y() + Extent.height());
}

void TForm::ApplyOuterSize()
{
    const QMargins Frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (FOuterSizeApplied || Frame.isNull())
        return;
    FOuterSizeApplied = true;
    // Unless the window has been resized meanwhile.
    if (size() == FPlacedSize)
        resize(FOuterSize.shrunkBy(Frame));
    KeepToScreen(Frame);
    FGivenSize = size();
}

// The scale of the window's screen is watched, whichever screen it is on:
// the screen's geometry, counted in the window's pixels, changes with it.
// Qt 6.4 tells a new scale to the screen alone, and 6.8 and 6.11 do not
// tell it as a new logical resolution.
void TForm::WatchScale(QScreen *Screen)
{
    if (!FScaleWatch)
        connect(windowHandle(), &QWindow::screenChanged, this, &TForm::WatchScale);
    disconnect(FScaleWatch);
    // Queued: the window has its new scale once the screen has told of it.
    FScaleWatch = connect(Screen, &QScreen::geometryChanged, this, &TForm::ScaleChanged,
                          Qt::QueuedConnection);
}

// A new scale (Xft/DPI over XSETTINGS, say): the window, where it stands, is
// as it would start at that scale: its designed outer size, unless the user
// has resized it, kept to the screen. Qt (6.4, 6.8, 6.11) scales the
// contents but leaves the window at its size in device pixels, while the
// form keeps its size in its own: the size is asked of the window itself,
// which takes it in device pixels at the new scale.
void TForm::ScaleChanged()
{
    QWindow *Window = windowHandle();
    const QMargins Frame = Window->frameMargins();
    const QSize Size = size() == FGivenSize ? FOuterSize.shrunkBy(Frame) : size();
    // One request for both, as the window manager may take two in any order.
    const QRect Geometry =
        Fitted(QRect(Window->framePosition(), Size.grownBy(Frame))).marginsRemoved(Frame);
    Window->setGeometry(Geometry);
    FGivenSize = Geometry.size();
    update();
}

// Where the window, frame included, does not fit the free area of its screen
// (less panels), it moves the least that brings it inside, and is made no
// larger than the area: the contents scroll. A window that fits stays as it is.
void TForm::KeepToScreen(const QMargins &Frame)
{
    const QRect Outer = Fitted(QRect(pos(), size().grownBy(Frame)));
    if (Outer.size() != size().grownBy(Frame))
        resize(Outer.size().shrunkBy(Frame));
    if (Outer.topLeft() != pos())
        move(Outer.topLeft());
}

QRect TForm::Fitted(QRect Outer) const
{
    const QScreen *Screen = QGuiApplication::screenAt(Outer.topLeft());
    const QRect Area = (Screen ? Screen : screen())->availableGeometry();
    Outer.setSize(Outer.size().boundedTo(Area.size()));
    Outer.moveLeft(qBound(Area.left(), Outer.left(), Area.right() + 1 - Outer.width()));
    Outer.moveTop(qBound(Area.top(), Outer.top(), Area.bottom() + 1 - Outer.height()));
    return Outer;
}

// The control, with the label that names it (its buddy), scrolls just into
// view, its left and top edges where not all of it fits. QScrollArea's
// ensureWidgetVisible() would bring only an entry's caret.
void TForm::ShowWhole(const QWidget *Control)
{
    QRect Area = Control->geometry();
    for (const QLabel *Label :
         FScrollBox->widget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (Label->buddy() == Control)
            Area |= Label->geometry();
    FScrollBox->ensureVisible(Area.x() + Area.width(), Area.y() + Area.height(), 0, 0);
    FScrollBox->ensureVisible(Area.x(), Area.y(), 0, 0);
}

bool TForm::event(QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::DynamicPropertyChange:
        if (static_cast<QDynamicPropertyChangeEvent *>(Event)->propertyName() == "PixelsPerInch")
            ApplyFont();
        break;
    case QEvent::FontChange:
        ApplyFont();
        break;
    case QEvent::ApplicationPaletteChange:
        ApplyColor();
        break;
    // The frame is known when the window is shown, or once the window manager
    // has put it around the window and moved it.
    case QEvent::Show:
        if (!FScaleWatch)
            WatchScale(windowHandle()->screen());
        ApplyOuterSize();
        break;
    case QEvent::Move:
        ApplyOuterSize();
        break;
    default:
        break;
    }
    return QMainWindow::event(Event);
}

bool TForm::eventFilter(QObject *Watched, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        UpdateScrollRange();
        break;
    case QEvent::FocusIn:
        ShowWhole(static_cast<QWidget *>(Watched));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(Watched, Event);
}
