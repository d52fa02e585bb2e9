#pragma once
// About box: product name, version and company, the manual and system information.
#include <QDialog>
#include <QLabel>
#include <QPushButton>

class ABOUT_BOX : public QDialog {
public:
  explicit ABOUT_BOX(QWidget* parent = nullptr);

  void Form_Load();
  void Cmd_OK_Click();
  void CmdHelp_Click();
  void CmdInfo_Click();
  void StartSysInfo();

  QLabel* Lbl_Program;
  QLabel* Lbl_Version;
  QLabel* Lbl_Company;
  QPushButton* Cmd_OK;
  QPushButton* CmdHelp;
  QPushButton* CmdInfo;

protected:
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* o, QEvent* e) override;
};
