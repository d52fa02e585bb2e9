/*
 * Builds the program's about box, a fixed-size dialog that shows the product name in capitals, the
 * version and the company, with three buttons to close it, open the manual or start system
 * information. The constructor creates the controls and lays them out in a grid, then calls
 * Form_Load to fill in the texts from the text tables and centre the box. Only after that does it
 * fix the size. The left side of the grid is kept empty so that paintEvent can draw the program's
 * emblem there. An event filter on the three buttons moves the focus to whichever button the mouse
 * is over.
 */
#include "shell/ABOUT_BOX.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPainter>

#include "core/App.h"
#include "core/GeneraleFinestreForm.h"
#include "core/LOADTXT2.h"
#include "platform/FormsKit.h"
#include "platform/OrdineTab.h"
#include "platform/Text.h"
#include "shell/Artwork.h"
#include "shell/GeneraleProgrammi.h"

ABOUT_BOX::ABOUT_BOX(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ABOUT_BOX"));
  // CustomizeWindowHint limits the frame to the hints listed, so the box has a title and a close
  // button but no minimise or maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowIcon(Artwork::IconaProgramma());
  Lbl_Program = Platform::NewControl<QLabel>(this, "Lbl_Program");
  Lbl_Program->setFont(Platform::RuntimeFont("MS Sans Serif", 18, true));
  Lbl_Version = Platform::NewControl<QLabel>(this, "Lbl_Version");
  Lbl_Company = Platform::NewControl<QLabel>(this, "Lbl_Company");
  Platform::SetText(Lbl_Company, App::CompanyName);
  Cmd_OK = Platform::NewControl<QPushButton>(this, "Cmd_OK");
  CmdHelp = Platform::NewControl<QPushButton>(this, "CmdHelp");
  Platform::SetText(CmdHelp, "&?");
  CmdInfo = Platform::NewControl<QPushButton>(this, "CmdInfo");
  Platform::SetText(CmdInfo, "System info...");
  // OK is both the default and the cancel button: Enter and Escape close the box.
  Cmd_OK->setDefault(true);
  Cmd_OK->setAutoDefault(true);
  CmdHelp->setAutoDefault(false);
  CmdInfo->setAutoDefault(false);

  auto* g = new QGridLayout(this);
  // The 150-pixel left margin keeps the labels clear of the emblem that paintEvent draws: it
  // starts at x 16 and is 120 wide, so it ends at 136 and leaves a 14-pixel gap.
  g->setContentsMargins(150, 20, 20, 16);
  g->addWidget(Lbl_Program, 0, 0, 1, 3);
  g->addWidget(Lbl_Version, 1, 0, 1, 3);
  g->addWidget(Lbl_Company, 2, 0, 1, 3);
  // Row 3 stays empty as a 24-pixel gap between the company line and the buttons.
  g->setRowMinimumHeight(3, 24);
  g->addWidget(CmdInfo, 4, 0);
  g->addWidget(CmdHelp, 4, 1);
  g->addWidget(Cmd_OK, 4, 2);

  connect(Cmd_OK, &QPushButton::clicked, this, &ABOUT_BOX::Cmd_OK_Click);
  connect(CmdHelp, &QPushButton::clicked, this, &ABOUT_BOX::CmdHelp_Click);
  connect(CmdInfo, &QPushButton::clicked, this, &ABOUT_BOX::CmdInfo_Click);
  // Mouse tracking lets the filter receive MouseMove events while no button is pressed.
  for (QPushButton* b : {Cmd_OK, CmdHelp, CmdInfo}) {
    b->setMouseTracking(true);
    b->installEventFilter(this);
  }
  // Form_Load must come before setFixedSize, because sizeHint has to measure the final texts; the
  // box is never smaller than 420 x 180 and cannot be resized.
  Form_Load();
  setFixedSize(sizeHint().expandedTo(QSize(420, 180)));
  // Tab goes along the button row; Enter still closes the box.
  layout()->activate();
  Platform::OrdinaTab(this);
}

void ABOUT_BOX::Form_Load() {
  Platform::SetText(this, LOADTXT2::Testo(LOADTXT2::AboutBox, 1));
  Platform::SetText(Lbl_Program, Platform::UCase(App::ProductName));
  Platform::SetText(Lbl_Version,
                    App::ProductName + " " + std::to_string(App::Major) + "." + std::to_string(App::Minor));
  Platform::SetText(Cmd_OK, LOADTXT2::Testo(LOADTXT2::Common, 1));
  // The box is not shown yet, so the active window is the one it opens from, and the box is
  // centred over that window.
  Generale::CentraForm(QApplication::activeWindow(), this);
}

void ABOUT_BOX::Cmd_OK_Click() { accept(); }
void ABOUT_BOX::CmdHelp_Click() { Generale::ApriManuale(); }
void ABOUT_BOX::CmdInfo_Click() { StartSysInfo(); }
void ABOUT_BOX::StartSysInfo() { Generale::AvviaInfoSistema(); }

// The emblem is painted after the base class, so it lies over the dialog's background.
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
  // The base result is returned, so events still reach the buttons after the focus moves.
  return QDialog::eventFilter(o, e);
}
