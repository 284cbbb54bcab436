// vantrel-batch: runs the system-junk batch "Del.bat" on Linux, without a window.
#include "host/linux/batch_runner/batch_runner.h"

int main(int argc, char** argv)
{
    return cleanup::batch::RunnerMain(argc, argv);
}
