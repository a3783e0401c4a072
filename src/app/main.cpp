#include "screens/shell/Startup.h"

#include "widgets/MessageBoxes.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MessageBoxes::install();
    return Startup::run(app);
}
