/*
 * The stand-in list-view server's COM objects: the class factory, which makes
 * one IListViewServer object for each client that asks, and the object, which
 * journals every SetListView and answers with the status the environment
 * names (sim_options.h).
 */
#ifndef DIAL_SIM_LIST_VIEW_OBJECT_H
#define DIAL_SIM_LIST_VIEW_OBJECT_H

/* The method tables are constant data. */
#define CONST_VTABLE
#define COBJMACROS
#include "list_view_server_interface.h"

/* The process's one class factory. activity is set whenever it makes an
 * object and whenever a call of an object's begins or ends; gone whenever the
 * objects alive fall to none. */
IClassFactory *listViewClassFactory(HANDLE activity, HANDLE gone);

/* Calls running now, and objects alive (created and not released). */
LONG listViewCallsRunning(void);
LONG listViewObjectsAlive(void);

#endif
