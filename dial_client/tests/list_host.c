/*
 * A host that sends the normal-state list COUNT times in a row (one item
 * each), as a host developer's test would, and exits with the number of calls
 * that returned 0. Started several times at once by the list-view tests.
 *
 *   quordakit_list_host.exe COUNT
 */
#include "quordakit.h"

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
    if (argc != 2)
        return 255;
    const int count = atoi(argv[1]);
    QuordaHandle *dial = Quorda_Open(0);
    if (dial == NULL)
        return 255;
    int failed = 0;
    for (int i = 0; i < count; ++i) {
        const ListItemRecord item = {0, "Item", i, 0};
        if (Quorda_SetListViewState(dial, "List", &item, 1, 0, 0, 0, 0) == 0)
            ++failed;
    }
    Quorda_Close(dial);
    printf("%d of %d list calls failed\n", failed, count);
    return failed;
}
