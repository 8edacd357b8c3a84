// VESK1 in a web page: the magazine and its picture programs in one module,
// the files in the page's file system under /issue.
#include "platform/machine.h"
#include "platform/web/page.h"
#include "programs/web/picture_loader.h"
#include "shell/VESK1.h"

int main() {
    dos::Machine machine;
    const dos::MachineScope attached(machine);
    return web::run_in_page(vesk::vesk_main, "/issue", load_picture_program);
}
