#pragma once

// The one form of the page, made by tv_start (core_api.cpp), for the page's other C functions.

#include "form/form1.h"

tarvelo::form::Form1& PageForm();
