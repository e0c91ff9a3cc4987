% Replies and routing of the four gateways, called as a user calls them.

%!assert (velmat (), 5.0003)
%!assert (trivex (), 1.0002)
%!assert (stepra (), 5.0001)
%!assert (trivex ('ismex'), 1)

%!test
%! c = velmat ('cvs');
%! assert (iscell (c) && isequal (size (c), [3 2]));
%! assert (c(:, 1)', {'velmat', 'velmat_subs', 'velmat_pre'});
%! assert (c{1, 2}, '$Revision: 1.86 $  $Date: 2006/05/22 10:53:59 $');
%! assert (c{3, 2}, '$Revision: 1.24 $  $Date: 2006/04/06 15:32:49 $');

%!test
%! assert (trivex ('cvs'), '$Revision: 1.55 $  $Date: 2006/04/06 15:24:55 $');
%! assert (trivex ('subscvs'), '$Revision: 1.12 $  $Date: 2006/01/19 14:38:48 $');
%! assert (stepra ('cvs'), '$Revision: 1.18 $  $Date: 2006/01/16 17:31:29 $');
%! assert (zelgrid ('anything'), '$Revision: 1.10 $  $Date: 2005/07/04 08:29:18 $');

%!test
%! % A misspelt command, or one in other letter case, is printed and fails; only the first 14
%! % characters of a longer name are read, and printed.
%! cases = {'asmsparce',                  'asmsparce'
%!          'MESHGRAPH',                  'MESHGRAPH'
%!          'Initmissing',                'Initmissing'
%!          'insertval_and_more',         'insertval_and_'
%!          'asmsparse_and_a_longer_tail', 'asmsparse_and_'};
%! for k = 1:rows (cases)
%!   msg = '';
%!   out = evalc ('try, velmat (cases{k, 1}); catch err, msg = err.message; end');
%!   assert (msg, 'velmat: Not a valid velmat call');
%!   assert (out, [cases{k, 2}, "\n"]);
%! end

%!error <Unknown command.> trivex ('CVS')
%!error <There should be at least 2 input arguments.> zelgrid ()
%!error <There should be at least 2 input arguments.> zelgrid ('a', 'b', 'c', 'd')

%!test
%! % The stored settings keep their value across calls until the module is cleared.
%! assert (trivex ('epsl'), 1e-06);
%! assert (trivex ('diag'), 1);
%! trivex ('epsl', 1e-9);
%! trivex ('diag', [4 5]);
%! trivex ('epsl', 1, 2);
%! assert (trivex ('epsl'), 1e-09);
%! assert (trivex ('diag'), 4);
%! clear trivex
%! assert (trivex ('epsl'), 1e-06);

%!test
%! % An unknown stepra command returns nothing and raises no error.
%! assert (evalc ('stepra (''other'')'), '');

%!error <Error computing matrix : not implemented> velmat ('cvs', int32 ([0 0 0 0 1 0 0]), int32 (zeros (8, 1)), zeros (3, 1), zeros (1, 3))

%!test
%! % Each failure carries an identifier of its module and category; the message is unchanged.
%! cases = {@() velmat ('asmsparce'),                     'velmat:unknownCommand'
%!          @() velmat ('Hexa8', int32 ([0 0 0 0 100 0 0]), int32 ([0 0 8 0 0 0 0]), 1, 1), ...
%!                                                         'velmat:notImplemented'
%!          @() velmat ('fillvalue', int32 (1), 0),       'velmat:arguments'
%!          @() velmat ('asmsparse', sparse (2, 2), int32 ([1 0 0 1]), 1, int32 (1)), ...
%!                                                         'velmat:missingEntry'
%!          @() trivex ('CVS'),                           'trivex:unknownCommand'
%!          @() zelgrid ('no_such_mesh_file', 'mecha'),   'zelgrid:file'
%!          @() zelgrid (1, 'mecha'),                     'zelgrid:arguments'};
%! for k = 1:rows (cases)
%!   id = '';
%!   try
%!     evalc ('cases{k, 1} ()');
%!   catch err
%!     id = err.identifier;
%!   end
%!   assert (id, cases{k, 2});
%! end
