#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Ombrivale Map Editor");
  QMainWindow window;
  window.setWindowTitle("Ombrivale Map Editor 1.00");
  window.show();
  return app.exec();
}
