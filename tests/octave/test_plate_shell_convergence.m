% Assembled plate and shell models: the simply supported square plate of "dktp" and of "mitc4"
% elements against the Kirchhoff centre deflection, and the cylindrical roof of "mitc4"
% elements against its reference deflection.

%!test
%! % dktp: 0.0040624 q a^4 / D approached from below, within 1 % on 16 x 16
%! r = arrayfun(@(n) plate_shell_square_plate('dktp', n), [4 8 16]);
%! assert(all(diff(r) > 0) && all(r < 1.0001));
%! assert(abs(r(end) - 1) < 0.01);

%!test
%! % a flat mitc4 plate, thin (a/h = 100): within 2 % on 16 x 16
%! r = arrayfun(@(n) plate_shell_square_plate('mitc4', n), [4 8 16]);
%! assert(all(diff(r) > 0));
%! assert(abs(r(end) - 1) < 0.02);

%!test
%! % the roof converges towards 0.3024, and the assumed shear is what keeps it from locking
%! r = arrayfun(@plate_shell_roof, [4 8 16]);
%! assert(all(diff(r) > 0) && all(r < 1.01));
%! assert(abs(r(end) - 1) < 0.02);
%! assert(abs(diff(r))(2) < abs(diff(r))(1));
%! assert(plate_shell_roof(8, 10) < 0.5);
