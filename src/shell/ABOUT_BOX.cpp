#include "shell/ABOUT_BOX.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPainter>

#include "core/App.h"
#include "core/GeneraleFinestreForm.h"
#include "core/LOADTXT2.h"
#include "platform/Text.h"
#include "shell/Artwork.h"
#include "shell/GeneraleProgrammi.h"

ABOUT_BOX::ABOUT_BOX(QWidget* parent) : QDialog(parent) {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowIcon(Artwork::IconaProgramma());
  Lbl_Program = new QLabel(this);
  QFont f = Lbl_Program->font();
  f.setPointSize(18);
  f.setBold(true);
  Lbl_Program->setFont(f);
  Lbl_Version = new QLabel(this);
  Lbl_Company = new QLabel(Platform::FromLatin1(App::CompanyName), this);
  Cmd_OK = new QPushButton(this);
  CmdHelp = new QPushButton(QStringLiteral("&?"), this);
  CmdInfo = new QPushButton(QStringLiteral("System info..."), this);
  // OK is both the default and the cancel button: Enter and Escape close the box.
  Cmd_OK->setDefault(true);
  Cmd_OK->setAutoDefault(true);
  CmdHelp->setAutoDefault(false);
  CmdInfo->setAutoDefault(false);

  auto* g = new QGridLayout(this);
  g->setContentsMargins(150, 20, 20, 16);
  g->addWidget(Lbl_Program, 0, 0, 1, 3);
  g->addWidget(Lbl_Version, 1, 0, 1, 3);
  g->addWidget(Lbl_Company, 2, 0, 1, 3);
  g->setRowMinimumHeight(3, 24);
  g->addWidget(CmdInfo, 4, 0);
  g->addWidget(CmdHelp, 4, 1);
  g->addWidget(Cmd_OK, 4, 2);

  connect(Cmd_OK, &QPushButton::clicked, this, &ABOUT_BOX::Cmd_OK_Click);
  connect(CmdHelp, &QPushButton::clicked, this, &ABOUT_BOX::CmdHelp_Click);
  connect(CmdInfo, &QPushButton::clicked, this, &ABOUT_BOX::CmdInfo_Click);
  for (QPushButton* b : {Cmd_OK, CmdHelp, CmdInfo}) {
    b->setMouseTracking(true);
    b->installEventFilter(this);
  }
  Form_Load();
  setFixedSize(sizeHint().expandedTo(QSize(420, 180)));
}

void ABOUT_BOX::Form_Load() {
  setWindowTitle(Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::AboutBox, 1)));
  Lbl_Program->setText(Platform::FromLatin1(Platform::UCase(App::ProductName)));
  Lbl_Version->setText(Platform::FromLatin1(App::ProductName + " " + std::to_string(App::Major) + "." +
                                            std::to_string(App::Minor)));
  Cmd_OK->setText(Platform::FromLatin1(LOADTXT2::Testo(LOADTXT2::Common, 1)));
  Generale::CentraForm(QApplication::activeWindow(), this);
}

void ABOUT_BOX::Cmd_OK_Click() { accept(); }
void ABOUT_BOX::CmdHelp_Click() { Generale::ApriManuale(); }
void ABOUT_BOX::CmdInfo_Click() { StartSysInfo(); }
void ABOUT_BOX::StartSysInfo() { Generale::AvviaInfoSistema(); }

void ABOUT_BOX::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  QPainter p(this);
  const QPixmap icona = Artwork::ImmagineIcona(0, 120);
  p.drawPixmap(16, 16, icona);
}

bool ABOUT_BOX::eventFilter(QObject* o, QEvent* e) {
  // Moving the mouse over a button gives it the focus.
  if (e->type() == QEvent::MouseMove || e->type() == QEvent::Enter)
    if (auto* b = qobject_cast<QPushButton*>(o)) b->setFocus();
  return QDialog::eventFilter(o, e);
}
