// The window under conditions a desktop can throw at it: a frame dragged down to one
// pixel or up to a wall of screens, a scale factor of 2 (this test runs once more with
// QT_SCALE_FACTOR=2), and thousands of characters typed into the output area.
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <QTextEdit>
#include <algorithm>

#include "app/form1.h"
#include "app/layout.h"

namespace quendrel::testing {

class HostileWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void resizeToExtremes_data();
  void resizeToExtremes();
  void thousandsOfTypedCharactersGoAtTheNextClick();
};

void HostileWindowTest::resizeToExtremes_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::newRow("1 x 1") << 1 << 1;
  QTest::newRow("just below the output area") << 7 << 131;
  QTest::newRow("very wide") << 16000 << 300;
  QTest::newRow("very large") << 8000 << 8000;
}

void HostileWindowTest::resizeToExtremes() {
  QFETCH(int, width);
  QFETCH(int, height);
  ScriptedDice dice({66, 66});
  TForm1 form(&dice);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.resize(width, height);
  QApplication::processEvents();
  // The layout rule holds for whatever size the platform granted, worked out here from
  // its own figures rather than by the rule under test: the outer size (the client area
  // and a frame of 8 x 28) less 8 and less 132, never below zero.
  const int outerWidth = form.width() + 8;
  const int outerHeight = form.height() + 28;
  QCOMPARE(form.RichEdit1->geometry(),
           QRect(0, 104, std::max(outerWidth - 8, 0), std::max(outerHeight - 132, 0)));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QVERIFY(form.RichEdit1->toPlainText().startsWith(QStringLiteral("66 ")));
  form.resize(353 - kFrameWidth, 405 - kFrameHeight);
  QApplication::processEvents();
  QCOMPARE(form.RichEdit1->geometry(), QRect(0, 104, 345, 273));
}

void HostileWindowTest::thousandsOfTypedCharactersGoAtTheNextClick() {
  ScriptedDice dice({66});
  TForm1 form(&dice);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  form.RichEdit1->setFocus();
  QTest::keyClicks(form.RichEdit1, QString(3000, QLatin1Char('x')));
  QCOMPARE(form.RichEdit1->toPlainText().size(), 3000);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QCOMPARE(form.RichEdit1->toPlainText().split(QLatin1Char('\n')).first(),
           QStringLiteral("66 Major Personage"));
  QVERIFY(!form.RichEdit1->toPlainText().contains(QStringLiteral("xxx")));
}

}  // namespace quendrel::testing

QTEST_MAIN(quendrel::testing::HostileWindowTest)
#include "hostile_test.moc"
