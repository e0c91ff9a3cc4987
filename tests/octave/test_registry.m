% The missing-entry registry as a script uses it: entries that find no place in K collected per
% call (mode 1), accumulated until "getmissing" (mode 2, growing by doubling) or dropped
% (mode 3), and a module that stays loaded while armed and unloads once released.

%!shared K, desc, map
%! % Only the diagonal of K is stored; an element on dofs 0 and 1 misses its two off-diagonal
%! % entries.
%! K = speye (2);
%! desc = int32 ([2 0 0 0 1]);
%! map = int32 ([1 3; 2 4]);

%!function reset_registry ()
%!  evalc ('velmat (''initmissing'', 0, 0); velmat (''getmissing'');');
%!endfunction

%!test
%! out = evalc ('velmat (''initmissing'', 2, 4);');
%! assert (out, sprintf ('missing: mode: 2, alloc: 4\n'));
%! assert (mislocked ('velmat'));
%! printed = {};
%! for v = {[1 2; 3 4], [10 20; 30 40], [100 0; 300 400]}   % 2 + 2 + 1 entries (0 is skipped)
%!   printed{end+1} = evalc ('velmat (''asmsparse'', K, desc, v{1}, map);');
%! end
%! assert (printed, {'', '', sprintf('new alloc: 8\n')});
%! out = evalc ('m = velmat (''getmissing'');');
%! assert (out, sprintf ('miss: 5\n'));
%! assert (m, [1 0 1 0 1; 0 1 0 1 0; 3 2 30 20 300]);
%! assert (! mislocked ('velmat'));
%! reset_registry ();

%!test
%! evalc ('velmat (''initmissing'', 1, 4);');
%! m1 = velmat ('asmsparse', K, desc, [1 2; 3 4], map);
%! m2 = velmat ('asmsparse', K, desc, [5 6; 7 8], map);
%! assert (m1, [1 0; 0 1; 3 2]);
%! assert (m2, [1 0; 0 1; 7 6]);
%! m3 = velmat ('asmsparse', K, int32 ([1 0 0 1]), 1, int32 (1));
%! assert (size (m3), [0 0]);
%! evalc ('m = velmat (''getmissing'');');
%! assert (size (m), [0 0]);
%! reset_registry ();

%!test
%! % Mode 2 with nothing recorded, and mode 3, which records and grows but returns nothing.
%! evalc ('velmat (''initmissing'', 2, 4);');
%! evalc ('m = velmat (''getmissing'');');
%! assert (size (m), [0 0]);
%! evalc ('velmat (''initmissing'', 3, 1);');
%! out = evalc ('velmat (''asmsparse'', K, desc, [1 2; 3 4], map);');
%! assert (out, sprintf ('new alloc: 2\n'));
%! out = evalc ('m = velmat (''getmissing'');');
%! assert (out, sprintf ('miss: 2\n'));
%! assert (size (m), [0 0]);
%! reset_registry ();

%!test
%! % Armed, the module survives "clear" with its entries; released, it unloads and comes back
%! % unarmed, although the released registry was left in mode 2.
%! evalc ('velmat (''initmissing'', 2, 4);');
%! velmat ('asmsparse', K, desc, [1 2; 3 4], map);
%! clear velmat
%! assert (mislocked ('velmat'));
%! evalc ('m = velmat (''getmissing'');');
%! assert (m, [1 0; 0 1; 3 2]);
%! clear velmat
%! msg = '';
%! out = evalc ('try, velmat (''asmsparse'', K, desc, [1 2; 3 4], map); catch err, msg = err.message; end');
%! assert (msg, 'velmat: Non-existent matrix item!');
%! assert (out, '2 (1,0) 3.000000');

%!test
%! % A starting capacity whose storage cannot be addressed fails the call and arms nothing.
%! reset_registry ();
%! msg = '';
%! evalc ('try, velmat (''initmissing'', 2, 2^61); catch err, msg = err.message; end');
%! assert (msg, ['velmat: initmissing: a starting capacity of 2305843009213693952 entries is ' ...
%!               'more than the registry sets aside at once (at most 16777216); it grows as ' ...
%!               'entries arrive']);
%! assert (! mislocked ('velmat'));
%! reset_registry ();
