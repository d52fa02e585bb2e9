#pragma once
// Access keys (Alt+letter) of one window: its menus and its buttons must not share one,
// or Alt+key runs whichever Qt finds first.
#include <QChar>
#include <QList>
#include <QString>
#include <memory>

class QAbstractButton;
class QObject;
class QWidget;

namespace Platform {

// The access key of a caption ('&' before it; "&&" is a plain '&'), or a null QChar.
QChar ChiaveAccesso(const QString& caption);
// The caption with its access key moved to the first letter or digit not in usate (none
// when every one is taken); usate gains the key given.
QString ConChiaveLibera(const QString& caption, QList<QChar>& usate);
// Makes the access keys of the window's menu-bar menus and buttons distinct: the menus
// keep theirs, each button keeps its own when still free, otherwise takes the first free
// letter of its caption; a command button (a push button that does not stay down: those
// that do are options, whose captions may be names) without one takes one too; the
// buttons marked
// with ChiaveFacoltativa come last. Run after the captions are set.
void ChiaviDistinte(QWidget* finestra);
// Marks a button whose command a menu item with a key of its own also gives: it takes a
// key only from the letters the buttons of a lower rank (0, unmarked, first) have left.
void ChiaveFacoltativa(QAbstractButton* pulsante, int rango = 1);
// While the returned object lives, every window gets distinct access keys (ChiaviDistinte)
// as it shows and as it becomes active again, once the window's own showing has set its
// captions. The main window keeps one for the program's whole run.
std::unique_ptr<QObject> ChiaviDistinteInOgniFinestra();
// ChiaviDistinte, then every label that names a control (its buddy) and has no access key
// takes the first letter or digit of its caption that no menu, button or such label of the
// window uses. Run again after a caption changes.
void ChiaviMancanti(QWidget* finestra);
// The access keys of the window's menu-bar menus, buttons and labels that name a control,
// in that order, for a check.
QList<QChar> ChiaviFinestra(QWidget* finestra);

} // namespace Platform
