#pragma once
// Controls that show a name (a test's, a file's) in the room they have: the name is the
// control's text whole (its hint, what is read back and searched), drawn whole where it fits
// and else cut in its middle with an ellipsis (TestoNelloSpazio), never cut off at an edge.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/FormsKit.h"

namespace Platform {

// A button of kind B (push or check) whose style draws its caption in the element Contenuto
// and the whole button as Controllo.
template <class B, QStyle::SubElement Contenuto, QStyle::ControlElement Controllo> class BottoneNome : public B {
public:
  using B::B;
  // The caption as drawn in the button's present width.
  QString Mostrato() const { return Opzione().text; }

protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    p.drawControl(Controllo, Opzione());
  }

private:
  QStyleOptionButton Opzione() const {
    QStyleOptionButton o;
    this->initStyleOption(&o);
    o.text = TestoNelloSpazio(this->text(), o.fontMetrics, this->style()->subElementRect(Contenuto, &o, this).width());
    return o;
  }
};

using PulsanteNome = BottoneNome<QPushButton, QStyle::SE_PushButtonContents, QStyle::CE_PushButton>;
using CasellaNome = BottoneNome<QCheckBox, QStyle::SE_CheckBoxContents, QStyle::CE_CheckBox>;

// A drop-down list of names whose box shows the chosen one in its room (the list itself
// shows each name whole).
class ElencoNome : public QComboBox {
public:
  using QComboBox::QComboBox;
  // The chosen name as drawn in the box's present width.
  QString Mostrato() const;

protected:
  void paintEvent(QPaintEvent*) override;

private:
  QStyleOptionComboBox Opzione() const;
};

class EtichettaNome : public QLabel {
public:
  using QLabel::QLabel;
  // The text as drawn in the label's present width.
  QString Mostrato() const;

protected:
  void paintEvent(QPaintEvent* e) override;
};

} // namespace Platform
