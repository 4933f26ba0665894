// The window under conditions a desktop can throw at it: a frame dragged down to one
// pixel or up to a wall of screens, a scale factor of 2 (this test runs once more with
// QT_SCALE_FACTOR=2, and again on a 1280 x 800 screen at that factor), and thousands of
// characters typed into the output area.
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QTextEdit>
#include <algorithm>

#include "app/form1.h"
#include "app/layout.h"

namespace quendrel::testing {
namespace {

struct ScriptedForm {
  explicit ScriptedForm(std::vector<int> faces) : dice(std::move(faces)), form(&dice) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) qWarning("the form was not exposed");
  }
  ScriptedDice dice;
  TForm1 form;
};

}  // namespace

class HostileWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void resizeToExtremes_data();
  void resizeToExtremes();
  void thousandsOfTypedCharactersGoAtTheNextClick();
  void opensWhollyOnTheScreen();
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

// At 100, 44 in its designed size where the screen has room; otherwise all of it on the
// screen, shrunk no more than the screen is smaller.
void HostileWindowTest::opensWhollyOnTheScreen() {
  ScriptedForm scripted({66});
  TForm1& form = scripted.form;
  const QRect available = form.screen()->availableGeometry();
  const QRect designed(100, 44, 353, 405);
  const QRect frame(form.pos(), QSize(form.width() + kFrameWidth, form.height() + kFrameHeight));
  QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                     .arg(frame.x())
                                                     .arg(frame.y())
                                                     .arg(frame.width())
                                                     .arg(frame.height())
                                                     .arg(available.width())
                                                     .arg(available.height())));
  if (available.contains(designed)) {
    QCOMPARE(frame, designed);
  } else {
    QCOMPARE(frame.width(), std::min(designed.width(), available.width()));
    QCOMPARE(frame.height(), std::min(designed.height(), available.height()));
  }
  // Shrunk or not, the layout rule holds and a click shows its encounter.
  const Rect want = OutputArea(OuterSize({form.width(), form.height()}));
  QCOMPARE(form.RichEdit1->geometry(), QRect(want.left, want.top, want.width, want.height));
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  QVERIFY(form.RichEdit1->toPlainText().startsWith(QStringLiteral("66 ")));
}

}  // namespace quendrel::testing

QTEST_MAIN(quendrel::testing::HostileWindowTest)
#include "hostile_test.moc"
