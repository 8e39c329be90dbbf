"use strict";
// Shorthands for the page's elements, shared by every part of the page; each
// view looks its elements up once, as it starts.
const $ = (id) => document.getElementById(id);

function cell(row, text) { const td = row.insertCell(); td.textContent = text; return td; }

// A panel's window as its section is named: Window00, Window01, ...
function windowName(number) { return "Window" + String(number).padStart(2, "0"); }
